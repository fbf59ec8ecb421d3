#pragma once
// Plays pointer steps (platform/input/pointer_steps.h) into Input, one frame at a time.
//
// The time of a step is game seconds since Play: the first frame after Play is one frame's
// time in. Steps due at a frame are fed in the platform-events phase, before the input module
// applies them, so they take effect on that frame. A step is due when the frame's time is
// within 1 ms of it, so times written to 0.1 ms or by hand land on the frame they name. Runs on
// a fixed step per frame (headless, or a window run that records or replays) repeat exactly.
// Main thread only.

#include "platform/input/pointer_steps.h"

namespace tf {

class PointerStepPlayer {
 public:
  /// Plays `steps` from now on, replacing any steps being played.
  static void Play(const PointerSteps& steps);
  /// Stops playing; a finger the steps hold down is lifted where it is, on the next frame.
  static void Stop();
  /// Steps were given and their time (waits included) has not all passed.
  static bool IsPlaying();
};

}  // namespace tf
