/*
 * Turns the program's arguments and a few environment variables into one CommandLine, or into an
 * exit code and no value. Options are first bound to variables, then the parser fills them and
 * checks each value by itself, and last come the defaults and the checks that span several
 * options. Some options pass through local strings, where empty stands for not given. The last
 * checks read the resolved content folder and headless state, so they must follow those
 * assignments.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace tf {

// An empty variable counts as unset. With neither variable usable the folder lies under the
// current directory, so it depends on where the program is started.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tinyfixes";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "tinyfixes";
  return std::filesystem::current_path() / ".tinyfixes";
}

// A non-empty X11 or Wayland variable is enough; no connection is tried.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode) {
  CommandLine line;
  CLI::App app{"Tiny Fixes: a one-finger physics puzzle game"};
  std::string dataDir, contentDir;
  app.add_flag("--headless", line.headless, "Run without a window on a virtual clock");
  // The range starts at 1, so a negative count after parsing can only be the default and means
  // --frames was not given.
  app.add_option("--frames", line.frames, "Quit after this many frames")
      ->check(CLI::Range(1, 100000000).description("a whole number of frames, at least 1"));
  app.add_option("--data-dir", dataDir, "Folder for stored settings, the journal and logs");
  app.add_option("--content", contentDir, "Folder of the game's content")->check(CLI::ExistingDirectory);
  app.add_option("--scene", line.scene, "Scene to start in instead of the first of the build");

  app.add_flag("--offline", line.offline, "Behave as if the device had no network");
  // Stays without a value unless given, which keeps an explicit 0 apart from no override.
  app.add_option("--ads-fill", line.adsFill, "Share of ad requests the ad networks fill, 0 to 1")
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--remote-config", line.remoteConfig, "Remote-config template: a file or an http:// address");
  app.add_option("--consent-region", line.consentRegion, "Where the consent platform places the device")
      ->check(CLI::IsMember({"eea", "other"}));
  app.add_option("--consent-choice", line.consentChoice, "How the headless consent form is answered")
      ->check(CLI::IsMember({"accept", "reject"}));
  app.add_flag("--accept-privacy", line.acceptPrivacy, "Press accept on the privacy-policy panel");
  app.add_flag("--verbose", line.verbose, "Show the full log on the console (it always goes to <data-dir>/device.log)");

  app.add_option("--level", line.level, "Play this level on its own, again after each win (a level resource name)");
  app.add_option("--replay", line.replay, "With --level: play a solution from each start of play; else a pointer script")
      ->check(CLI::ExistingFile);
  app.add_option("--record", line.record, "With --level: record a solution from the start of play; else a pointer script");
  app.add_option("--screenshot", line.screenshot, "Write a PNG of the frame given by --screenshot-frame");
  app.add_option("--screenshot-frame", line.screenshotFrame, "Frame to capture with --screenshot")
      ->check(CLI::Range(1, 100000000));

  std::string autoplay;
  app.add_option("--autoplay", autoplay,
                 "Play the first N levels (0: all), or the levels named A,B,..., with their recorded solutions");
  app.add_option("--autoplay-shots", line.autoplayShots,
                 "With --autoplay: a PNG of each level one second into its intro and into play, and of its completion panel");

  CLI::App* journal = app.add_subcommand("journal", "Print the outside-service journal of the data folder");
  journal->fallthrough();  // --data-dir belongs to the program and may follow the subcommand
  std::string journalService, journalName;
  journal->add_option("--service", journalService, "Only rows of this service");
  journal->add_option("--name", journalName, "Only rows about this event, key or ad unit");
  journal->add_flag("--json", line.journalJson, "JSON lines instead of a table");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // A help request is also a ParseError, so this handler must come first; otherwise --help would
    // end as an error with code 2.
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    std::cerr << "tinyfixes: " << e.what() << " (see --help)\n";
    exitCode = 2;
    return std::nullopt;
  }
  line.journal = journal->parsed();
  if (!journalService.empty()) line.journalService = journalService;
  if (!journalName.empty()) line.journalName = journalName;
  line.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  line.dataDirGiven = !dataDir.empty();
  line.contentDir = contentDir.empty() ? std::filesystem::path(TF_CONTENT_DIR) : std::filesystem::path(contentDir);
  line.noDisplay = !HasDisplay();
  // Must precede the --record check below, which has to see a run without a display as headless.
  if (line.noDisplay) line.headless = true;
  auto refuse = [&](const std::string& why) -> std::optional<CommandLine> {
    std::cerr << "tinyfixes: " << why << " (see --help)\n";
    exitCode = 2;
    return std::nullopt;
  };
  if (!autoplay.empty()) {
    // Digits alone are a count; anything else, a comma included, makes it a list of names.
    if (autoplay.find_first_not_of("0123456789") == std::string::npos) {
      // Six digits at most keep std::stoi within int. Length is what counts, so 0000001 is refused
      // too.
      if (autoplay.size() > 6) return refuse("--autoplay: " + autoplay + " levels is more than there can be");
      line.autoplay = std::stoi(autoplay);
    } else {
      // For "A,B" begin goes 0, 2, 4 and yields A and B. The <= lets "A," yield a final empty
      // name, which the check below refuses.
      for (size_t begin = 0; begin <= autoplay.size();) {
        size_t end = std::min(autoplay.find(',', begin), autoplay.size());
        line.autoplayLevels.push_back(autoplay.substr(begin, end - begin));
        begin = end + 1;
      }
      line.autoplay = static_cast<int>(line.autoplayLevels.size());
    }
    // A run that plays itself answers the first launch's questions itself, in a window too.
    line.acceptPrivacy = true;
    line.answerConsentForm = true;
  }
  // Names from both options get the same check; a plain --autoplay count adds none.
  std::vector<std::string> named = line.autoplayLevels;
  if (!line.level.empty()) named.push_back(line.level);
  for (const std::string& name : named) {
    // The name becomes part of a path, so separators are refused to keep it a single file name
    // inside Levels.
    const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    if (!plain || !std::filesystem::is_regular_file(line.contentDir / "Resources" / "Levels" / (name + ".json")))
      return refuse("no level named '" + name + "': there is no Resources/Levels/" + name + ".json in " +
                    line.contentDir.string());
  }
  // Tests whether --autoplay was given, not its value, so a count of 0 conflicts as well.
  if (!line.level.empty() && line.autoplay) return refuse("--level and --autoplay cannot be combined");
  if (!line.level.empty() && !line.record.empty() && !line.replay.empty())
    return refuse("--record and --replay cannot be combined with --level");
  // Nobody can play a headless level, so without a frame limit the recording would have no end.
  if (!line.level.empty() && !line.record.empty() && line.headless && line.frames < 0)
    return refuse("--record with --level needs a window to play in (or --frames N)");
  exitCode = 0;
  return line;
}

}  // namespace tf
