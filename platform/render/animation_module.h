#pragma once
// The frame's animation phase (clip players, animators, particle systems) sleeps while none of
// them exists or plays; each wakes it as it starts to need its turn.

namespace tf {

/// Wakes the animation phase's module. Main thread.
void WakeAnimationModule();

}  // namespace tf
