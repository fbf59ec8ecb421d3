#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

namespace tf {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tinyfixes";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "tinyfixes";
  return std::filesystem::current_path() / ".tinyfixes";
}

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
  app.add_option("--frames", line.frames, "Quit after this many frames")
      ->check(CLI::Range(1, 100000000).description("a whole number of frames, at least 1"));
  app.add_option("--data-dir", dataDir, "Folder for stored settings, the journal and logs");
  app.add_option("--content", contentDir, "Folder of the game's content")->check(CLI::ExistingDirectory);
  app.add_option("--scene", line.scene, "Scene to start in instead of the first of the build");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    exitCode = app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    std::cerr << "tinyfixes: " << e.what() << " (see --help)\n";
    exitCode = 2;
    return std::nullopt;
  }
  line.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  line.contentDir = contentDir.empty() ? std::filesystem::path(TF_CONTENT_DIR) : std::filesystem::path(contentDir);
  if (!HasDisplay()) line.headless = true;
  exitCode = 0;
  return line;
}

}  // namespace tf
