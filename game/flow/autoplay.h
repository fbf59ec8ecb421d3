#pragma once
// Autoplay: plays levels through the real flow, each with its solution
// (content/Solutions/<level>.json, game/flow/solution.h), checks on the frame of the win that
// the level ended in the state its solution states, and prints one line per level with its
// result and frame-time figures. A level won some other way is a FAILED line naming what
// differs. A run over the whole catalogue also reports catalogue levels it did not play (a
// remote level order that left some out) and then goes once through the level list the way a
// returning player does (game/flow/selection_autoplay.h).
//
// The caller initialises and boots the engine (headless, privacy accepted) and then hands over
// the main loop: `return RunAutoplay(n, std::cout);` in place of Engine::Run.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct AutoplayLimits {
  /// Game seconds from boot until the first level's scene is up (splash, consent, 7.3 s logo).
  double firstLevelSeconds = 90;
  /// Game seconds from a level's start of play until it is won.
  double winSeconds = 60;
  /// Game seconds from the completion panel until the next level's scene is up.
  double nextLevelSeconds = 30;
  /// When set, a PNG of each level one second into its intro, one second into play and of its completion panel.
  std::filesystem::path screenshotDir;
};

/// Plays `levels` levels in the flow's order (0 or less: every name of the catalogue); 0 when
/// every one was won as its solution states within the limits, 1 otherwise (the failing
/// level's line says why). Main thread.
int RunAutoplay(int levels, std::ostream& out, const AutoplayLimits& limits = {});
/// Plays the named level resources in this order, whether the catalogue lists them or not;
/// results as above. Main thread.
int RunAutoplay(const std::vector<std::string>& levels, std::ostream& out, const AutoplayLimits& limits = {});
