#pragma once
// Records the pointer as pointer steps (platform/input/pointer_steps.h): every event the input
// module applies, turned into world units through the main camera of its frame and timed in
// game seconds since Start, so that PointerStepPlayer plays it back on the same frames at any
// screen size. A drag is written with a point per frame while the pointer moves; a pause,
// pressed or not, becomes a wait. Main thread only; one recorder (or InputRecorder) at a time,
// as they share the input module's observer.

#include <vector>

#include "platform/input/input.h"
#include "platform/input/pointer_steps.h"

namespace tf {

class PointerStepRecorder {
 public:
  PointerStepRecorder() = default;
  ~PointerStepRecorder();
  PointerStepRecorder(const PointerStepRecorder&) = delete;
  PointerStepRecorder& operator=(const PointerStepRecorder&) = delete;

  /// Starts a recording whose time 0 is now; an earlier recording under way is dropped.
  void Start();
  /// Stops and returns what was recorded since Start (empty steps when not recording).
  PointerSteps Stop();
  bool IsRecording() const { return recording_; }

 private:
  friend class StepRecorderModule;
  struct Event {
    PointerPhase phase = PointerPhase::Move;
    Vector2 world;
  };
  struct Frame {
    double time = 0;  // game seconds since Start
    std::vector<Event> events;
  };
  /// Out of line, so that the frames without a recording pay one pointer test.
  [[gnu::noinline]] void EndFrame();

  std::vector<Frame> frames_;
  std::vector<Event> pending_;
  double origin_ = 0;
  bool recording_ = false;
};

}  // namespace tf
