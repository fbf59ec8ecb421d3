/*
 * Runs a state machine of animation clips for each listed animator, once per animation phase.
 * Awake puts the animator on a shared list and enters its first state; the destructor takes it
 * off. TickAll walks that list, and for an enabled animator Tick takes at most one transition,
 * advances the clip time, fires the clip's events and then samples the pose. SetBool only changes
 * a stored value, which the next Tick sees through pointers that FindRoutes took. The codecs at
 * the end read and write the controller's data as JSON.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/type_registry.h"
#include "platform/render/animation_module.h"
#include "platform/render/tick_list.h"

namespace tf {
namespace {

TickList<Animator>& Animators() {
  static TickList<Animator> list;
  return list;
}

// Reads the members of `j` that `fields` names, each with its own codec.
template <class... Fields>
bool ReadMembers(const nlohmann::json& j, ReadContext& ctx, Fields&&... fields) {
  if (!j.is_object()) return ctx.Fail("expected an object");
  bool ok = true;
  auto one = [&](const char* name, auto& member) {
    // An absent member is no error: it keeps the value it already had, normally the struct's
    // default.
    if (!j.contains(name)) return;
    auto scope = ctx.Enter(name);
    // Read stands left of `&& ok`, so the remaining members are still read after one has failed.
    ok = FieldCodec<std::remove_reference_t<decltype(member)>>::Read(j[name], member, ctx) && ok;
  };
  (one(fields.first, fields.second), ...);
  return ok;
}
// Holds a reference, so the codec writes straight into the caller's struct and is chosen by the
// member's own type.
template <class T>
std::pair<const char*, T&> M(const char* name, T& member) {
  return {name, member};
}

}  // namespace

// The first of several states with the same name wins, as in IndexOf. The pointer leads into
// `states`, so it lasts only until that vector changes.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

Animator::~Animator() { Animators().Remove(this); }

void Animator::Awake() {
  Animators().Add(this);
  WakeAnimationModule();
  if (!controller) return;
  for (const AnimatorParameter& p : controller->parameters) bools_[p.name] = p.defaultValue;
  std::string first = controller->defaultState;
  if (first.empty() && !controller->states.empty()) first = controller->states.front().name;
  // A default state the controller lacks is still entered: state_ keeps its name and the index
  // becomes UnknownState.
  if (!first.empty()) Enter(first, 0);
}

void Animator::SetBool(const std::string& name, bool value) {
  auto it = bools_.find(name);
  // Never inserts, so the set of parameters stays as Awake made it. Assigning in place keeps the
  // routes' pointers good.
  if (it == bools_.end()) {
    Debug::LogWarning("Animator on '" + gameObject().name() + "': no parameter named '" + name + "'");
    return;
  }
  it->second = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  if (it != bools_.end()) return it->second;
  Debug::LogWarning("Animator on '" + gameObject().name() + "': no parameter named '" + name + "'");
  return false;
}

int Animator::IndexOf(const std::string& state) const {
  if (!controller) return Route::UnknownState;
  const auto& states = controller->states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return Route::UnknownState;
}

// Routes point into the controller's transitions and into the nodes of bools_, which a std::map
// does not move. They keep the controller's order, which is the order Tick tries them in.
void Animator::FindRoutes() {
  routedFor_ = controller;
  routes_.clear();
  stateIndex_ = IndexOf(state_);
  if (!controller) return;
  for (const AnimatorTransition& t : controller->transitions) {
    Route r;
    r.transition = &t;
    r.from = t.from == "Any" ? Route::AnyState : IndexOf(t.from);
    r.to = IndexOf(t.to);
    if (!t.parameter.empty()) {
      auto it = bools_.find(t.parameter);
      r.parameter = it == bools_.end() ? nullptr : &it->second;
      // Sets a missing parameter apart from no parameter at all, since both leave the pointer
      // null.
      r.unknownParameter = it == bools_.end();
    }
    routes_.push_back(r);
  }
}

const AnimatorState* Animator::Current() const {
  if (!controller) return nullptr;
  // The index counts only for the controller it was routed for. Before the first Tick, or after a
  // change of controller, the name decides.
  if (controller == routedFor_)
    return stateIndex_ >= 0 ? &controller->states[static_cast<size_t>(stateIndex_)] : nullptr;
  return controller->FindState(state_);
}

float Animator::normalizedTime() const {
  const AnimatorState* s = Current();
  float length = s && s->clip ? s->clip->length : 0;
  // Time 5 in a clip of length 2 gives 2.5. Without a clip, or with one of length 0, the result
  // stays 0.
  return length > 0 ? time_ / length : 0;
}

void Animator::Enter(const std::string& state, float time) {
  state_ = state;
  stateIndex_ = IndexOf(state);
  time_ = time;
}

void Animator::Enter(int state, float time) {
  state_ = controller->states[static_cast<size_t>(state)].name;
  stateIndex_ = state;
  time_ = time;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  const AnimatorState* s = controller ? controller->FindState(state) : nullptr;
  if (!s) {
    Debug::LogWarning("Animator on '" + gameObject().name() + "': no state named '" + state + "'");
    return;
  }
  float length = s->clip ? s->clip->length : 0;
  // FindState returned an element of `states`, so its distance from the start is the index.
  const int index = static_cast<int>(s - controller->states.data());
  if (normalizedTime < 0) {
    if (state_ != state) Enter(index, 0);
  } else {
    // For a clip of length 2, 0.5 starts at time 1.
    Enter(index, normalizedTime * length);
  }
  // Show the pose at once, so a frozen animator (speed 0) still shows the frame asked for.
  if (s->clip) binding_.Sample(*s->clip, gameObject(), s->clip->loop && length > 0 ? WrapTime(time_, length) : time_);
}

template <class StillListed>
void Animator::Tick(float dt, const StillListed& stillListed) {
  if (!controller) return;
  if (controller != routedFor_) FindRoutes();
  // At most one transition per frame, so a cycle of conditions cannot spin.
  for (const Route& r : routes_) {
    // Two unknown names share one index, so the names themselves are compared.
    if (r.from == Route::UnknownState) {
      if (stateIndex_ != Route::UnknownState || r.transition->from != state_) continue;
    } else if (r.from != Route::AnyState && r.from != stateIndex_) {
      continue;
    }
    // Otherwise a condition that stays true would restart the state every frame.
    if (r.from == Route::AnyState && r.to == stateIndex_) continue;
    bool holds = !r.unknownParameter && (!r.parameter || *r.parameter == r.transition->value);
    // Uses the time reached by the previous tick, as this frame's step comes later.
    if (r.transition->exitTime >= 0) holds = holds && normalizedTime() >= r.transition->exitTime;
    // A transition to an unknown state is passed over, and later ones still get their turn.
    if (holds && r.to != Route::UnknownState) {
      Enter(r.to, 0);
      break;
    }
  }
  const AnimatorState* s = Current();
  if (!s || !s->clip) return;
  AnimationClip* clip = s->clip;
  float before = time_;
  // time_ is neither wrapped nor capped, so an exitTime of 3 on a looping clip waits for three
  // passes.
  time_ += dt * speed * s->speed;
  float length = clip->length;
  if (clip->loop && length > 0) {
    float b = WrapTime(time_, length);
    if (!clip->events.empty()) {
      const int state = stateIndex_;
      float a = WrapTime(before, length);
      // With length 2, a step from 1.9 to 2.1 gives a = 1.9 and b = 0.1: events fire up to 2, then
      // from the start to 0.1. The second range begins just below 0 so that time 0 lies inside it.
      if (b >= a) clip->FireEvents(gameObject(), a, b);
      else {
        clip->FireEvents(gameObject(), a, length);
        if (!stillListed()) return;
        clip->FireEvents(gameObject(), -1e-6f, b);
      }
      // stillListed must come first: an event may have destroyed this animator, and stateIndex_ is
      // a member.
      if (!stillListed() || stateIndex_ != state) return;
    }
    binding_.Sample(*clip, gameObject(), b);
  } else {
    if (!clip->events.empty()) {
      const int state = stateIndex_;
      clip->FireEvents(gameObject(), before, std::min(time_, length));
      // An event that moved the animator to another state (Play) has shown that state's pose.
      if (!stillListed() || stateIndex_ != state) return;
    }
    binding_.Sample(*clip, gameObject(), time_);
  }
}

void Animator::TickAll(float dt) {
  if (!Animators().empty()) TickEach(dt);  // most scenes have none: one test
}

// Disabled animators count too, so the animation module stays awake and enabling one again needs
// no wake.
bool Animator::AnyListed() { return !Animators().empty(); }

void Animator::TickEach(float dt) {
  Animators().ForEach([dt](Animator& a, const auto& stillListed) {
    if (a.isActiveAndEnabled()) a.Tick(dt, stillListed);
  });
}

bool FieldCodec<AnimatorState>::Read(const nlohmann::json& j, AnimatorState& v, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("name")) return ctx.Fail("expected {\"name\", \"clip\", \"speed\"}");
  return ReadMembers(j, ctx, M("name", v.name), M("clip", v.clip), M("speed", v.speed));
}
void FieldCodec<AnimatorState>::Write(const AnimatorState& v, nlohmann::json& j) {
  j = {{"name", v.name}, {"speed", v.speed}};
  // Must follow the assignment above, which replaces the whole of `j`.
  FieldCodec<AnimationClip*>::Write(v.clip, j["clip"]);
}
bool FieldCodec<AnimatorParameter>::Read(const nlohmann::json& j, AnimatorParameter& v, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("name")) return ctx.Fail("expected {\"name\", \"default\"}");
  return ReadMembers(j, ctx, M("name", v.name), M("default", v.defaultValue));
}
bool FieldCodec<AnimatorTransition>::Read(const nlohmann::json& j, AnimatorTransition& v, ReadContext& ctx) {
  // Only the two ends are required. If the rest is left out, a new transition has no parameter,
  // value true and exitTime -1, so it fires at once.
  if (!j.is_object() || !j.contains("from") || !j.contains("to"))
    return ctx.Fail("expected {\"from\", \"to\", \"parameter\", \"value\", \"exitTime\"}");
  return ReadMembers(j, ctx, M("from", v.from), M("to", v.to), M("parameter", v.parameter), M("value", v.value),
                     M("exitTime", v.exitTime));
}
void FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& v, nlohmann::json& j) {
  j = {{"from", v.from}, {"to", v.to}, {"parameter", v.parameter}, {"value", v.value}, {"exitTime", v.exitTime}};
}
bool FieldCodec<AnimatorController*>::Read(const nlohmann::json& j, AnimatorController*& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return ctx.Fail("expected a controller resource path such as \"Animators/Girl\"");
  v = Resources::Load<AnimatorController>(j.get<std::string>());
  return true;
}

TF_REGISTER(AnimatorController) {
  type.Field("defaultState", &AnimatorController::defaultState)
      .Field("parameters", &AnimatorController::parameters)
      .Field("states", &AnimatorController::states)
      .Field("transitions", &AnimatorController::transitions);
}

// Current state, time and parameter values are not registered; Awake sets them up from the
// controller.
TF_REGISTER(Animator) {
  type.Base<Behaviour>().Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

}  // namespace tf
