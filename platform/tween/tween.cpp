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
#include "platform/tween/tween_state.h"

namespace tf {
namespace {

using detail::TweenState;

// Tiny slack so that a 1 s tween stepped by 60 float deltas of 1/60 s ends on frame 60.
constexpr double EndSlack = 1e-5;

Ease defaultEase = Ease::OutQuad;
// Killed and finished tweens stay in the list until the sweep after the update loop, so that
// callbacks may kill, complete or create tweens while the list is being walked.
std::vector<std::shared_ptr<TweenState>> running;
int updateDepth = 0;
// Whether some tween in `running` may have ended since the last sweep; most frames end none,
// and then the sweep does not walk the list a second time.
bool needsSweep = false;

void MarkDead(TweenState& s) {
  s.dead = true;
  needsSweep = true;
}

void Write(TweenState& s, float e) {
  if (s.kind == TweenState::Kind::Move)
    static_cast<detail::MoveTween&>(s).Write(e);
  else
    s.Apply(e);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

bool EndsBackward(const TweenState& s) {
  return s.loopType == LoopType::Yoyo && s.loops > 0 && (s.loops - 1) % 2 == 1;
}

void RunCallback(std::function<void()>& callback) {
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
void Finish(TweenState& s) {
  if (!s.begun) {
    s.begun = true;
    s.Begin();
  }
  if (!*s.life) {  // the start value's getter destroyed the target
    MarkDead(s);
    return;
  }
  Write(s, EndsBackward(s) ? 0.0f : 1.0f);
  MarkDead(s);
  RunCallback(s.onComplete);
}

void Advance(TweenState& s, float dt) {
  if (!s.begun) {
    s.delay -= dt;
    if (s.delay > 0) return;
    dt = -s.delay;
    s.begun = true;
    s.Begin();
  }
  if (s.duration <= 0) return Finish(s);
  s.elapsed += dt;
  if (s.elapsed + EndSlack >= s.duration) {
    long long passed = std::max(1LL, static_cast<long long>(std::floor((s.elapsed + EndSlack) / s.duration)));
    if (s.loops >= 0 && s.completedLoops + passed >= s.loops) return Finish(s);
    s.completedLoops += passed;
    s.elapsed = std::max(0.0, s.elapsed - static_cast<double>(passed) * s.duration);
  }
  float p = static_cast<float>(std::clamp(s.elapsed / s.duration, 0.0, 1.0));
  bool backward = s.loopType == LoopType::Yoyo && s.completedLoops % 2 == 1;
  Write(s, Evaluate(s.ease, backward ? 1 - p : p));
}

bool Matches(const TweenState& s, const Object* target) {
  return s.IsActive() && target && (s.target.get() == target || s.owner.get() == target);
}

void Sweep() {
  if (updateDepth > 0 || !needsSweep) return;
  needsSweep = false;
  std::erase_if(running, [](const std::shared_ptr<TweenState>& s) { return !s->IsActive(); });
}

class TweenModule final : public EngineModule {
 public:
  void Startup() override { Reset(); }
  void Shutdown() override { Reset(); }
  void Tweens() override { ::tf::Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

 private:
  static void Reset() {
    running.clear();
    needsSweep = false;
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

Tween& Tween::SetEase(Ease ease) {
  if (auto s = state_.lock(); s && s->IsActive()) s->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto s = state_.lock(); s && s->IsActive() && !s->begun) s->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto s = state_.lock(); s && s->IsActive()) {
    s->loops = count < 0 ? -1 : std::max(1, count);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto s = state_.lock(); s && s->IsActive()) s->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (auto s = state_.lock(); s && s->IsActive()) s->realTime = realTime;
  return *this;
}

void Tween::Kill(bool complete) {
  auto s = state_.lock();
  if (!s || !s->IsActive()) return;
  if (complete) {
    Finish(*s);
  } else {
    MarkDead(*s);
  }
  Sweep();
}

bool Tween::IsActive() const {
  auto s = state_.lock();
  return s && s->IsActive();
}

// --- Facade ---------------------------------------------------------------------------------

Ease Tweens::DefaultEase() { return defaultEase; }
void Tweens::SetDefaultEase(Ease ease) { defaultEase = ease; }

Tween Tweens::Add(std::shared_ptr<TweenState> state, Ref<Object> target, float duration) {
  Object* t = target.get();
  if (!t) return Tween();  // nothing to own it: the tween would end before it starts
  state->owner = target;
  if (auto* component = dynamic_cast<Component*>(t)) state->owner = Ref<Object>(&component->gameObject());
  state->life = t->LifeCell().get();
  state->target = std::move(target);
  state->duration = duration;
  state->ease = defaultEase;
  running.push_back(state);
  return Tween(state);
}

template <TweenValue T>
Tween Tweens::To(Ref<Object> target, std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  if (!getter || !setter) return Tween();
  return Add(std::make_shared<detail::ValueTween<T>>(std::move(getter), std::move(setter), end), std::move(target),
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
  // The alpha alone is the tweened value, so a colour tween on the same target may run alongside.
  std::function<float()> get = [getter] { return getter().a; };
  std::function<void(float)> set = [getter, setter](float a) {
    Color c = getter();
    c.a = a;
    setter(c);
  };
  return To<float>(std::move(target), std::move(get), std::move(set), alpha, duration);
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
  const size_t existing = running.size();
  for (size_t i = 0; i < (onlyExisting ? existing : running.size()); ++i) {
    std::shared_ptr<TweenState> s = running[i];
    if (!match(*s)) continue;
    ++count;
    if (complete)
      Finish(*s);
    else
      MarkDead(*s);
  }
  --updateDepth;
  Sweep();
  return count;
}

}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
  return EndTweens([target](const TweenState& s) { return Matches(s, target); }, complete, false);
}

int Tweens::KillAll(bool complete) {
  return EndTweens([](const TweenState& s) { return s.IsActive(); }, complete, true);
}

bool Tweens::IsTweening(const Object* target) {
  return std::any_of(running.begin(), running.end(), [&](const auto& s) { return Matches(*s, target); });
}

int Tweens::ActiveCount() {
  return static_cast<int>(std::count_if(running.begin(), running.end(), [](const auto& s) { return s->IsActive(); }));
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
  ++updateDepth;
  // Tweens started during this walk (by callbacks) take their first step next frame.
  size_t count = running.size();
  for (size_t i = 0; i < count; ++i) {
    TweenState* s = running[i].get();
    if (!s->IsActive()) {
      needsSweep = true;  // its target is gone
      continue;
    }
    const float dt = s->realTime ? unscaledDeltaTime : deltaTime;
    const double elapsed = s->elapsed + dt;
    if (s->begun && s->duration > 0 && elapsed + EndSlack < s->duration) {
      // The common step, inside a loop: Advance without its start, end and loop bookkeeping.
      s->elapsed = elapsed;
      float p = static_cast<float>(std::clamp(elapsed / s->duration, 0.0, 1.0));
      bool backward = s->loopType == LoopType::Yoyo && (s->completedLoops & 1);
      Write(*s, Evaluate(s->ease, backward ? 1 - p : p));
      continue;
    }
    Advance(*s, dt);
  }
  --updateDepth;
  Sweep();
}

}  // namespace tf
