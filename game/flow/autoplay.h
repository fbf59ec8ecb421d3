#pragma once
// Autoplay: plays the first levels of the catalogue through the real flow, each with its recorded
// solution (content/Solutions/<level>.json, frame 0 being the first frame after play starts),
// and prints one line per level with its result and frame-time figures.
//
// The caller initialises and boots the engine (headless, privacy accepted) and then hands over
// the main loop: `return RunAutoplay(n, std::cout);` in place of Engine::Run.

#include <filesystem>
#include <iosfwd>

struct AutoplayLimits {
  /// Game seconds from boot until the first level's scene is up (splash, consent, 7.3 s logo).
  double firstLevelSeconds = 90;
  /// Game seconds from a level's start of play until its completion panel shows.
  double winSeconds = 60;
  /// Game seconds from the completion panel until the next level's scene is up.
  double nextLevelSeconds = 30;
  /// When set, a PNG of each level one second into play and of its completion panel.
  std::filesystem::path screenshotDir;
};

/// Plays `levels` levels in turn (0 or less: every name of the catalogue); 0 when every one was won within the limits, 1 otherwise
/// (the failing level's line says why). Main thread.
int RunAutoplay(int levels, std::ostream& out, const AutoplayLimits& limits = {});
