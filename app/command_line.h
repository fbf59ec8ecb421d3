#pragma once
// The command line of the tinyfixes program.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tf {

struct CommandLine {
  bool headless = false;
  /// Frames to run before quitting; -1 runs until the window closes.
  int frames = -1;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  std::string scene;
};

/// Parses the arguments. On bad arguments prints one line to standard error and returns the
/// exit code in `exitCode` (0 for --help) with no value.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode);

/// $XDG_DATA_HOME/tinyfixes, or ~/.local/share/tinyfixes.
std::filesystem::path DefaultDataDir();

/// Whether a display is reachable for a window.
bool HasDisplay();

}  // namespace tf
