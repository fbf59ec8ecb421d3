#pragma once
// One level on its own, through the real flow: `tinyfixes --level NAME`, optionally recording
// a solution (`--record FILE`) or playing one (`--replay FILE`). Every game scene plays the
// level, so after a win the same level plays again. Each attempt starts at the start of play:
// a recording keeps the steps of the attempt that won and writes them with the winner as the
// solution's "completedBy" (facts already stated in FILE are kept); a replay plays the steps
// from every start of play and checks the end state at each win.
//
// The caller initialises and boots the engine and hands over the main loop, as for autoplay.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "game/flow/solution.h"

struct LevelSession {
  std::string level;
  /// Where the won attempt's solution is written; none when empty.
  std::filesystem::path record;
  /// Steps played from each start of play, and the end state checked at each win.
  std::optional<Solution> replay;
  /// Frames to run; -1 until the program is asked to quit.
  int frames = -1;
  /// With a replay: end two seconds after the first win (or after 60 s of play without one).
  bool endAfterFirstWin = false;
};

/// Runs the session; 0, or 1 when a replay did not win as its solution states, a recording
/// could not be written or the solution names something the level does not have. Main thread.
int RunLevelSession(const LevelSession& session, std::ostream& out);
