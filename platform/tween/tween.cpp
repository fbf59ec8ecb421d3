#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/tween/tween_pool.h"
#include "platform/tween/tween_state.h"

namespace tf {
namespace {

using detail::TweenPool;
using detail::TweenState;
using detail::TweenStep;

// Tiny slack so that a 1 s tween stepped by 60 float deltas of 1/60 s ends on frame 60.
constexpr double EndSlack = 1e-5;

Ease defaultEase = Ease::OutQuad;
// The running tweens in the order they step, as two lists in step with each other: steps[i] is
// what the ordinary step of running[i] needs. Killed and finished tweens stay in them until the
// sweep after the update loop, so that callbacks may kill, complete or create tweens while the
// lists are being walked; indices therefore stay put while `updateDepth` is above 0, but
// creating a tween may move `steps`, so no reference into it is held across code that may.
// The records are the pool's; the lists keep their capacity, so steady starts do not grow them.
std::vector<TweenState*> running;
std::vector<TweenStep> steps;
// The records that the last sweep took off the lists, kept for their capacity.
std::vector<TweenState*> ended;
int updateDepth = 0;
// Whether some running tween may have ended since the last sweep; most frames end none, and then
// the sweep does not walk the lists a second time.
bool needsSweep = false;

// Whether the tween behind a handle is still running.
bool IsRunning(const TweenState& s) { return s.index != TweenState::Gone && steps[s.index].IsActive(); }

void MarkDead(size_t i) {
  steps[i].life = &TweenStep::Ended;
  needsSweep = true;
}

void SetBackward(const TweenState& s, TweenStep& step) {
  step.backward = s.loopType == LoopType::Yoyo && s.completedLoops % 2 == 1;
}

void WriteMove(TweenStep& step, float e) {
  Vector3 v = Vector3::Lerp(step.start, step.end, e);
  step.kind == TweenStep::Kind::LocalMove ? step.transform->SetLocalPosition(v) : step.transform->SetPosition(v);
}

void Write(size_t i, float e) {
  TweenStep& step = steps[i];
  if (step.kind == TweenStep::Kind::Custom)
    running[i]->Apply(e);
  else
    WriteMove(step, e);
}

void Begin(size_t i) {
  TweenState& s = *running[i];
  s.begun = true;
  if (TweenStep& step = steps[i]; step.kind != TweenStep::Kind::Custom)
    step.start = step.kind == TweenStep::Kind::LocalMove ? step.transform->localPosition() : step.transform->position();
  else
    s.Begin();
  if (s.duration > 0) steps[i].steadyUntil = s.duration - EndSlack;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

bool EndsBackward(const TweenState& s) {
  return s.loopType == LoopType::Yoyo && s.loops > 0 && (s.loops - 1) % 2 == 1;
}

void RunCallback(TweenCallback& callback) {
  if (!callback) return;
  auto run = std::move(callback);
  try {
    run();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

// Writes the end value and reports completion; the tween is dead before its callback runs, so
// the callback sees it inactive and may start a follow-up on the same target.
void Finish(size_t i) {
  TweenState& s = *running[i];
  if (!s.begun) Begin(i);
  if (!steps[i].IsActive()) {  // the start value's getter destroyed the target
    MarkDead(i);
    return;
  }
  Write(i, EndsBackward(s) ? 0.0f : 1.0f);
  MarkDead(i);
  RunCallback(s.onComplete);
}

// A fade: only the alpha is the tweened value, so a colour tween on the same target may run
// alongside and the other channels are read afresh at every step.
class AlphaTween final : public TweenState {
 public:
  AlphaTween(std::function<Color()> getter, std::function<void(Color)> setter, float end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
  void Begin() override { start_ = getter_().a; }
  void Apply(float e) override {
    Color c = getter_();
    c.a = Lerp(start_, end_, e);
    setter_(c);
  }

 private:
  std::function<Color()> getter_;
  std::function<void(Color)> setter_;
  float start_ = 0;
  float end_;
};

// The step of a tween that starts, ends a loop or finishes on it; Tweens::Update takes every
// other step itself.
void Advance(size_t i, float dt) {
  TweenState& s = *running[i];
  if (!s.begun) {
    s.delay -= dt;
    if (s.delay > 0) return;
    dt = -s.delay;
    Begin(i);
  }
  if (s.duration <= 0) return Finish(i);
  TweenStep& step = steps[i];
  step.elapsed += dt;
  if (step.elapsed + EndSlack >= s.duration) {
    long long passed = std::max(1LL, static_cast<long long>(std::floor((step.elapsed + EndSlack) / s.duration)));
    if (s.loops >= 0 && s.completedLoops + passed >= s.loops) return Finish(i);
    s.completedLoops += passed;
    step.elapsed = std::max(0.0, step.elapsed - static_cast<double>(passed) * s.duration);
    SetBackward(s, step);
  }
  // Evaluate clamps the progress, so an elapsed time that rounding pushed past either end is safe.
  const float p = static_cast<float>(step.elapsed * step.perSecond);
  Write(i, Evaluate(step.easing(), step.backward ? 1 - p : p));
}

bool Matches(size_t i, const Object* target) {
  return steps[i].IsActive() && target && (running[i]->target.get() == target || running[i]->owner.get() == target);
}

// Drops the tweens that have ended from both lists, keeping the order of the others, and frees
// their records.
void Sweep() {
  if (updateDepth > 0 || !needsSweep) return;
  // Held while the records are freed: their captures may run code that kills tweens, which then
  // waits for the next round here instead of sweeping inside this one.
  ++updateDepth;
  while (needsSweep) {
    needsSweep = false;
    size_t kept = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      if (!steps[i].IsActive()) {
        running[i]->index = TweenState::Gone;
        ended.push_back(running[i]);
        continue;
      }
      if (kept != i) {
        steps[kept] = steps[i];
        running[kept] = running[i];
      }
      running[kept]->index = kept;
      ++kept;
    }
    running.resize(kept);
    steps.resize(kept);
    // Freed only once the lists are whole again: a callback's captures may run code as they go.
    for (size_t i = 0; i < ended.size(); ++i) TweenPool::Free(ended[i]);
    ended.clear();
  }
  --updateDepth;
}

// Ends tween i, completing it or not, with the sweep held off: a completion callback may start
// or kill tweens, and the indices must stay put until it is done.
void End(size_t i, bool complete) {
  if (complete)
    Finish(i);
  else
    MarkDead(i);
}

class TweenModule final : public EngineModule {
 public:
  TweenModule() : EngineModule(0, PhasesOf<TweenModule>()) {}
  void Startup() override { Reset(); }
  void Shutdown() override { Reset(); }
  void Tweens() override {
    // Asleep while no tween runs; starting the first one wakes it.
    if (steps.empty()) return SleepIfIdle([] { return steps.empty(); });
    ::tf::Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
  }

 private:
  static void Reset() {
    updateDepth = 0;
    // Tweens that freed captures start meanwhile are ended in the next round.
    while (!running.empty()) {
      for (TweenStep& step : steps) step.life = &TweenStep::Ended;
      needsSweep = true;
      Sweep();
    }
    needsSweep = false;
    TweenPool::Clear();
    running = {};
    steps = {};
    ended = {};
    defaultEase = Ease::OutQuad;
  }
};
TweenModule tweenModule;

}  // namespace

template <>
void detail::ValueTween<float>::Apply(float e) { setter_(Lerp(start_, end_, e)); }
template <>
void detail::ValueTween<Vector2>::Apply(float e) { setter_(Vector2::Lerp(start_, end_, e)); }
template <>
void detail::ValueTween<Vector3>::Apply(float e) { setter_(Vector3::Lerp(start_, end_, e)); }
template <>
void detail::ValueTween<Color>::Apply(float e) { setter_(Color::Lerp(start_, end_, e)); }
template <>
void detail::ValueTween<Quaternion>::Apply(float e) { setter_(Quaternion::Slerp(start_, end_, e)); }

// --- Handle ---------------------------------------------------------------------------------

Tween::Tween(const TweenState& state) : slot_(state.slot), serial_(state.serial) {}

TweenState* Tween::Running() const {
  TweenState* s = serial_ ? TweenPool::Find(slot_, serial_) : nullptr;
  return s && IsRunning(*s) ? s : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenState* s = Running()) steps[s->index].ease = static_cast<std::uint8_t>(ease);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenState* s = Running(); s && !s->begun) s->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (TweenState* s = Running()) {
    s->loops = count < 0 ? -1 : std::max(1, count);
    s->loopType = type;
    SetBackward(*s, steps[s->index]);
  }
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  if (TweenState* s = Running()) s->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (TweenState* s = Running()) steps[s->index].realTime = realTime;
  return *this;
}

void Tween::Kill(bool complete) {
  TweenState* s = Running();
  if (!s) return;
  ++updateDepth;  // keeps the record, and the indices, in place while its callback runs
  End(s->index, complete);
  --updateDepth;
  Sweep();
}

bool Tween::IsActive() const { return Running() != nullptr; }

// --- Facade ---------------------------------------------------------------------------------

Ease Tweens::DefaultEase() { return defaultEase; }
void Tweens::SetDefaultEase(Ease ease) { defaultEase = ease; }

namespace {

// Puts a tween at the end of the running lists, owned by `target`. A null target would end the
// tween before it starts: its record is freed and the handle is empty.
bool Start(TweenState* state, Ref<Object> target, float duration, TweenStep step) {
  Object* t = target.get();
  if (!t) {
    TweenPool::Free(state);
    return false;
  }
  state->owner = target;
  if (auto* component = dynamic_cast<Component*>(t)) state->owner = Ref<Object>(&component->gameObject());
  step.life = t->LifeCell().get();
  step.perSecond = duration > 0 ? 1.0f / duration : 0;
  step.ease = static_cast<std::uint8_t>(defaultEase);
  state->target = std::move(target);
  state->duration = duration;
  state->index = steps.size();
  if (steps.empty()) tweenModule.Wake();
  steps.push_back(step);
  running.push_back(state);
  return true;
}

}  // namespace

Tween Tweens::Add(TweenState* state, Ref<Object> target, float duration) {
  return Start(state, std::move(target), duration, {}) ? Tween(*state) : Tween();
}

Tween Tweens::AddMove(Transform& transform, bool local, Vector3 end, float duration) {
  TweenStep step;
  step.kind = local ? TweenStep::Kind::LocalMove : TweenStep::Kind::WorldMove;
  step.transform = &transform;
  step.end = end;
  TweenState* state = TweenPool::New<TweenState>();
  return Start(state, Ref<Object>(&transform), duration, step) ? Tween(*state) : Tween();
}

template <TweenValue T>
Tween Tweens::To(Ref<Object> target, std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  if (!getter || !setter) return Tween();
  return Add(TweenPool::New<detail::ValueTween<T>>(std::move(getter), std::move(setter), end), std::move(target),
             duration);
}
template Tween Tweens::To<float>(Ref<Object>, std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweens::To<Vector2>(Ref<Object>, std::function<Vector2()>, std::function<void(Vector2)>, Vector2,
                                   float);
template Tween Tweens::To<Vector3>(Ref<Object>, std::function<Vector3()>, std::function<void(Vector3)>, Vector3,
                                   float);
template Tween Tweens::To<Color>(Ref<Object>, std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween Tweens::To<Quaternion>(Ref<Object>, std::function<Quaternion()>, std::function<void(Quaternion)>,
                                      Quaternion, float);

Tween Tweens::ToAlpha(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
                      float alpha, float duration) {
  if (!getter || !setter) return Tween();
  return Add(TweenPool::New<AlphaTween>(std::move(getter), std::move(setter), alpha), std::move(target), duration);
}

Tween Tweens::OrthoSize(Camera& camera, float end, float duration) {
  Camera* c = &camera;
  return To<float>(Ref<Object>(c), [c] { return c->orthographicSize; }, [c](float v) { c->orthographicSize = v; },
                   end, duration);
}

namespace {

// Ends the tweens that `match` picks, completing them or not, and returns how many it ended.
// Tweens that completion callbacks start meanwhile are ended too unless `onlyExisting`.
template <class Match>
int EndTweens(Match match, bool complete, bool onlyExisting) {
  ++updateDepth;  // hold the sweep: completion callbacks may start or kill tweens meanwhile
  int count = 0;
  const size_t existing = steps.size();
  for (size_t i = 0; i < (onlyExisting ? existing : steps.size()); ++i) {
    if (!match(i)) continue;
    ++count;
    End(i, complete);
  }
  --updateDepth;
  Sweep();
  return count;
}

}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
  return EndTweens([target](size_t i) { return Matches(i, target); }, complete, false);
}

int Tweens::KillAll(bool complete) {
  return EndTweens([](size_t i) { return steps[i].IsActive(); }, complete, true);
}

bool Tweens::IsTweening(const Object* target) {
  for (size_t i = 0; i < steps.size(); ++i)
    if (Matches(i, target)) return true;
  return false;
}

int Tweens::ActiveCount() {
  return static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const TweenStep& s) { return s.IsActive(); }));
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
  ++updateDepth;
  // Tweens started during this walk (by callbacks) take their first step next frame.
  const size_t count = steps.size();
  const float deltas[2] = {deltaTime, unscaledDeltaTime};
  // Only a custom kind's code and Advance (which runs such code) can add tweens and so move the
  // list; a move's write cannot, so the list is looked up again only after the others.
  TweenStep* list = steps.data();
  for (size_t i = 0; i < count; ++i) {
    TweenStep& step = list[i];
    if (!step.IsActive()) [[unlikely]] {
      needsSweep = true;  // its target is gone
      continue;
    }
    const float dt = deltas[step.realTime];
    const double elapsed = step.elapsed + dt;
    if (elapsed < step.steadyUntil) [[likely]] {
      // The common step, inside a loop: Advance without its start, end and loop bookkeeping.
      step.elapsed = elapsed;
      const float p = static_cast<float>(elapsed * step.perSecond);
      const float e = Evaluate(step.easing(), step.backward ? 1 - p : p);
      if (step.kind == TweenStep::Kind::LocalMove) [[likely]] {
        step.transform->SetLocalPosition(Vector3::Lerp(step.start, step.end, e));
      } else if (step.kind == TweenStep::Kind::WorldMove) {
        step.transform->SetPosition(Vector3::Lerp(step.start, step.end, e));
      } else {
        running[i]->Apply(e);
        list = steps.data();
      }
      continue;
    }
    Advance(i, dt);
    list = steps.data();
  }
  --updateDepth;
  Sweep();
}

}  // namespace tf
