#include "platform/input/step_recorder.h"

#include <cmath>
#include <optional>

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace tf {
namespace {

constexpr double Tolerance = 0.001;

PointerStepRecorder* active = nullptr;

double Rounded(double seconds) { return std::round(seconds * 10000) / 10000; }

// Writes steps while keeping `cursor`, the time the written steps add up to (rounded as
// written), so that rounding never drifts from the frames that were recorded.
class StepWriter {
 public:
  void WaitUntil(double time) {
    const double gap = Rounded(time - cursor_);
    if (gap <= Tolerance) return;
    steps_.steps.push_back({PointerStep::Kind::Wait, gap, {}});
    cursor_ += gap;
  }
  void DragUntil(std::vector<Vector2> points, double time) {
    const double seconds = std::max(0.0, Rounded(time - cursor_));
    last_ = points.back();
    steps_.steps.push_back({PointerStep::Kind::Drag, seconds, std::move(points)});
    cursor_ += seconds;
  }
  void At(PointerStep::Kind kind, double time, Vector2 point) {
    WaitUntil(time);
    if (kind == PointerStep::Kind::Release) {
      if (Vector2::Distance(point, last_) > 0.0005f) DragUntil({point}, time);
      steps_.steps.push_back({kind, 0, {}});
      return;
    }
    last_ = point;
    steps_.steps.push_back({kind, 0, {point}});
  }
  double cursor() const { return cursor_; }
  PointerSteps Take() { return std::move(steps_); }

 private:
  PointerSteps steps_;
  double cursor_ = 0;
  Vector2 last_;
};

}  // namespace

// Closes each frame after the input module (order 1000) has applied its events.
class StepRecorderModule final : public EngineModule {
 public:
  StepRecorderModule() : EngineModule(1010, PhasesOf<StepRecorderModule>()) {}
  void Startup() override { active = nullptr; }
  void PlatformEvents() override {
    // Asleep while nothing records; Start wakes it.
    if (!active) return SleepIfIdle([] { return !active; });
    active->EndFrame();
  }
};
StepRecorderModule stepRecorderModule;

PointerStepRecorder::~PointerStepRecorder() {
  if (recording_) Stop();
}

void PointerStepRecorder::Start() {
  if (active && active != this) active->Stop();
  frames_.clear();
  pending_.clear();
  origin_ = Time::time();
  recording_ = true;
  active = this;
  stepRecorderModule.Wake();
  Input::SetAppliedEventObserver([this](const PointerEvent& e) {
    Camera* camera = Camera::main();
    if (!camera) return;  // nothing to place it in the world by; no level takes presses then
    Vector3 world = camera->ScreenToWorldPoint({e.position.x, e.position.y, 0});
    pending_.push_back({e.phase, {world.x, world.y}});
  });
}

void PointerStepRecorder::EndFrame() {
  frames_.push_back({Time::time() - origin_, std::move(pending_)});
  pending_.clear();
}

PointerSteps PointerStepRecorder::Stop() {
  if (!recording_) return {};
  recording_ = false;
  if (active == this) active = nullptr;
  Input::SetAppliedEventObserver(nullptr);
  if (!pending_.empty()) EndFrame();

  // A drag is a run of moves on consecutive frames; its points are then evenly spaced in time
  // and the player reproduces them frame for frame. A frame without a move ends the run.
  StepWriter writer;
  struct RunPoint {
    size_t frame;
    Vector2 world;
  };
  std::vector<RunPoint> run;
  auto flush = [&] {
    size_t first = 0;
    if (run.empty()) return;
    // The time of the frame before the run's first point; the recording starts at time 0.
    const double before = run.front().frame == 0 ? 0.0 : frames_[run.front().frame - 1].time;
    if (writer.cursor() > before + Tolerance) {
      // The run starts on the frame of the press: a jump on that frame.
      writer.DragUntil({run.front().world}, frames_[run.front().frame].time);
      first = 1;
    } else {
      writer.WaitUntil(before);
    }
    if (first < run.size()) {
      std::vector<Vector2> points;
      for (size_t i = first; i < run.size(); ++i) points.push_back(run[i].world);
      writer.DragUntil(std::move(points), frames_[run.back().frame].time);
    }
    run.clear();
  };
  bool held = false;
  for (size_t f = 0; f < frames_.size(); ++f) {
    const auto& events = frames_[f].events;
    const double time = frames_[f].time;
    for (size_t i = 0; i < events.size(); ++i) {
      const Event& e = events[i];
      if (e.phase == PointerPhase::Down) {
        flush();
        const bool tap = i + 1 < events.size() && events[i + 1].phase == PointerPhase::Up &&
                         Vector2::Distance(events[i + 1].world, e.world) <= 0.0005f;
        writer.At(tap ? PointerStep::Kind::Tap : PointerStep::Kind::Press, time, e.world);
        held = !tap;
        if (tap) ++i;
      } else if (e.phase == PointerPhase::Up) {
        flush();
        writer.At(PointerStep::Kind::Release, time, e.world);
        held = false;
      } else if (held) {
        if (!run.empty() && run.back().frame == f)
          run.back().world = e.world;
        else {
          if (!run.empty() && run.back().frame + 1 != f) flush();
          run.push_back({f, e.world});
        }
      }
    }
  }
  flush();
  frames_.clear();
  return writer.Take();
}

}  // namespace tf
