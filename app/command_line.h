#pragma once
// The command line of the tinyfixes program.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tf {

struct CommandLine {
  bool headless = false;
  /// No display was reachable, so the run is headless whatever was asked.
  bool noDisplay = false;
  /// Frames to run before quitting; -1 runs until the window closes.
  int frames = -1;
  std::filesystem::path dataDir;
  /// Whether --data-dir was given (else dataDir is the player's own folder).
  bool dataDirGiven = false;
  std::filesystem::path contentDir;
  std::string scene;

  // Outside-service stand-ins.
  bool offline = false;
  std::optional<double> adsFill;
  std::string remoteConfig;  // FILE or URL of the remote-config template
  std::string consentRegion;  // "eea" or "other"
  std::string consentChoice;  // "accept" or "reject"
  /// Press accept on the privacy panel; --autoplay sets it too, in a window as well.
  bool acceptPrivacy = false;
  /// The consent form answers itself (/consent/choice) in a window too; set by --autoplay.
  bool answerConsentForm = false;
  /// The console shows every log line, not only what a person running the game cares about.
  bool verbose = false;

  /// `--level NAME`: every game scene plays this level resource (listed in the catalogue or not).
  std::string level;

  // Automation. With --level, --replay and --record take solutions (steps from the start of
  // play); without it, pointer scripts counted in frames from boot.
  std::filesystem::path replay;
  std::filesystem::path record;
  std::filesystem::path screenshot;
  int screenshotFrame = 1;
  /// Play the first N levels of the catalogue through the real flow (0: all of them); set to
  /// the number of names when autoplayLevels holds them.
  std::optional<int> autoplay;
  /// `--autoplay A,B`: the level resources to play, in this order.
  std::vector<std::string> autoplayLevels;
  /// Folder for the autoplay's screenshots of every level; none when empty.
  std::filesystem::path autoplayShots;

  // `tinyfixes journal [--service NAME] [--name EVENT] [--json]`
  bool journal = false;
  std::optional<std::string> journalService;
  std::optional<std::string> journalName;
  bool journalJson = false;
};

/// Parses the arguments. On bad arguments (a level name without a resource under the content
/// folder included) prints one line to standard error and returns the exit code in `exitCode`
/// (0 for --help, 2 otherwise) with no value.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode);

/// $XDG_DATA_HOME/tinyfixes, or ~/.local/share/tinyfixes.
std::filesystem::path DefaultDataDir();

/// Whether a display is reachable for a window.
bool HasDisplay();

}  // namespace tf
