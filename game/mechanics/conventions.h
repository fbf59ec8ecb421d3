#pragma once
// What every mechanic shares: the hand-off of a won level to the flow. (The success pulse is
// the flow's HapticPulse::IfEnabled, game/flow/haptic_pulse.h.)

#include <string>

namespace tf {
class Behaviour;
}

namespace Mechanics {

/// Who last handed a won level to the flow: the registered type name of the behaviour and the
/// name of its object. Level checks read it to tell a level won by its own mechanic from one
/// won some other way.
struct Completion {
  std::string behaviour;
  std::string object;
};

/// Deactivates the shared drag handle; nothing when there is no controller or handle. Main thread.
void DeactivateDragger();
/// Starts LevelManager::instance->LevelComp() owned by the LevelManager, so it outlives the
/// caller's object, and records `by` as the behaviour that won the level; logs one error and
/// does nothing without a level manager. Main thread.
void StartLevelComp(const tf::Behaviour& by);
/// The plain hand-off: DeactivateDragger(), then StartLevelComp(by). Main thread.
void CompleteLevel(const tf::Behaviour& by);
/// How many times StartLevelComp has started the win sequence since the process began
/// (diagnostics, level checks). Main thread.
int LevelCompStarts();
/// The behaviour of the latest StartLevelComp; empty texts before the first. Main thread.
const Completion& LastCompletion();

}  // namespace Mechanics
