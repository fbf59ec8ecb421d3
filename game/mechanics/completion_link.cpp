// Hands the flow's solution checks the behaviour that won the level. The flow cannot ask the
// mechanics library itself (the library depends on the flow), so the link is installed when
// the program starts, wherever the mechanics are linked.

#include "game/flow/solution_check.h"
#include "game/mechanics/conventions.h"

namespace {

const bool installed = [] {
  SolutionCheck::InstallWinnerSource([] {
    const Mechanics::Completion& last = Mechanics::LastCompletion();
    return LevelWinner{last.behaviour, last.object, Mechanics::LevelCompStarts()};
  });
  return true;
}();

}  // namespace
