#include "platform/input/step_player.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"

namespace tf {
namespace {

constexpr double Tolerance = 0.001;

// A step placed on the timeline: presses, taps and releases happen at `start`; a drag moves
// from `from` through `points` between `start` and `end`.
struct TimedStep {
  PointerStep::Kind kind;
  double start = 0;
  double end = 0;
  Vector2 from;
  std::vector<Vector2> points;
};

struct Playback {
  std::vector<TimedStep> timeline;
  size_t next = 0;
  double origin = 0;
  double end = 0;
  bool active = false;
  // Where the steps hold the finger down, in pixels; a stop lifts it there.
  std::optional<Vector2> heldAt;
} playback;

std::vector<TimedStep> Place(const PointerSteps& steps, double& end) {
  std::vector<TimedStep> out;
  double t = 0;
  Vector2 at;
  for (const PointerStep& step : steps.steps) {
    if (step.kind == PointerStep::Kind::Wait) {
      t += step.seconds;
      continue;
    }
    TimedStep placed{step.kind, t, t + step.seconds, at, step.points};
    if (!step.points.empty()) at = step.points.back();
    t = placed.end;
    out.push_back(std::move(placed));
  }
  end = t;
  return out;
}

// Where a drag is at `elapsed`: on a point when within the tolerance of its time, else on the
// line between the two points around it.
Vector2 DragPosition(const TimedStep& drag, double elapsed) {
  const size_t n = drag.points.size();
  const double interval = (drag.end - drag.start) / static_cast<double>(n);
  const double u = std::max(0.0, (elapsed - drag.start) / interval);  // 0 at `from`, i at points[i - 1]
  const double nearest = std::round(u);
  if (std::abs(u - nearest) * interval <= Tolerance && nearest >= 1)
    return drag.points[static_cast<size_t>(nearest) - 1];
  const size_t below = static_cast<size_t>(std::floor(u));
  const Vector2 a = below == 0 ? drag.from : drag.points[below - 1];
  const Vector2 b = drag.points[below];
  const float f = static_cast<float>(u - std::floor(u));
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

void FeedAt(const Camera& camera, PointerPhase phase, Vector2 world) {
  Vector3 screen = camera.WorldToScreenPoint({world.x, world.y, 0});
  Input::Feed({phase, {screen.x, screen.y}});
  if (phase == PointerPhase::Up)
    playback.heldAt.reset();
  else
    playback.heldAt = Vector2{screen.x, screen.y};
}

// Feeds the steps due by `elapsed`, the first of them at least.
[[gnu::noinline]] void FeedStepsDueBy(double elapsed) {
  // Looked up once for the frame's steps: a tap feeds two events.
  const Camera* camera = Camera::main();
  if (!camera) {
    Debug::LogError("pointer steps: there is no main camera to place world points; the steps are dropped");
    playback.active = false;
    return;
  }
  while (playback.next < playback.timeline.size()) {
    const TimedStep& step = playback.timeline[playback.next];
    if (step.start > elapsed + Tolerance) return;
    switch (step.kind) {
      case PointerStep::Kind::Press:
        FeedAt(*camera, PointerPhase::Down, step.points[0]);
        break;
      case PointerStep::Kind::Tap:
        FeedAt(*camera, PointerPhase::Down, step.points[0]);
        FeedAt(*camera, PointerPhase::Up, step.points[0]);
        break;
      case PointerStep::Kind::Release:
        FeedAt(*camera, PointerPhase::Up, step.from);
        break;
      case PointerStep::Kind::Drag:
        if (step.end > elapsed + Tolerance) {
          // On the drag's first frame the finger is still where the drag starts.
          if (elapsed > step.start + Tolerance) FeedAt(*camera, PointerPhase::Move, DragPosition(step, elapsed));
          return;
        }
        FeedAt(*camera, PointerPhase::Move, step.points.back());
        break;
      case PointerStep::Kind::Wait:
        break;
    }
    ++playback.next;
  }
}

void FeedDueSteps() {
  if (!playback.active || playback.next >= playback.timeline.size()) return;
  const double elapsed = Time::time() - playback.origin;
  // Most frames of a solution wait for the next step; those need no camera.
  if (playback.timeline[playback.next].start > elapsed + Tolerance) return;
  FeedStepsDueBy(elapsed);
}

// Just before the input module (order 1000), so that what is fed here applies this frame.
class StepPlayerModule final : public EngineModule {
 public:
  StepPlayerModule() : EngineModule(990, PhasesOf<StepPlayerModule>()) {}
  void Startup() override { PointerStepPlayer::Stop(); }
  void Shutdown() override { PointerStepPlayer::Stop(); }
  void PlatformEvents() override {
    // Asleep while nothing plays; Play wakes it.
    if (!playback.active) return SleepIfIdle([] { return !playback.active; });
    FeedDueSteps();
  }
};
StepPlayerModule stepPlayerModule;

}  // namespace

void PointerStepPlayer::Play(const PointerSteps& steps) {
  Stop();
  playback.timeline = Place(steps, playback.end);
  playback.next = 0;
  playback.origin = Time::time();
  playback.active = true;
  stepPlayerModule.Wake();
}

void PointerStepPlayer::Stop() {
  // A finger left down would swallow the next press: the input ignores a press while held.
  if (playback.heldAt) Input::Feed({PointerPhase::Up, *playback.heldAt});
  playback.heldAt.reset();
  playback.active = false;
  playback.timeline.clear();
  playback.next = 0;
}

bool PointerStepPlayer::IsPlaying() {
  return playback.active &&
         (playback.next < playback.timeline.size() || Time::time() - playback.origin + Tolerance < playback.end);
}

}  // namespace tf
