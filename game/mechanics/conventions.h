#pragma once
// What every mechanic shares: the hand-off of a won level to the flow. (The success pulse is
// the flow's HapticPulse::IfEnabled, game/flow/haptic_pulse.h.)

namespace Mechanics {

/// Deactivates the shared drag handle; nothing when there is no controller or handle. Main thread.
void DeactivateDragger();
/// Starts LevelManager::instance->LevelComp() owned by the LevelManager, so it outlives the
/// caller's object; logs one error and does nothing without a level manager. Main thread.
void StartLevelComp();
/// The plain hand-off: DeactivateDragger(), then StartLevelComp(). Main thread.
void CompleteLevel();
/// How many times StartLevelComp has started the win sequence since the process began
/// (diagnostics, level checks). Main thread.
int LevelCompStarts();

}  // namespace Mechanics
