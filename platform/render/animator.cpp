#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/type_registry.h"

namespace tf {
namespace {

std::vector<Animator*>& Animators() {
  static std::vector<Animator*> list;
  return list;
}

// Reads the members of `j` that `fields` names, each with its own codec.
template <class... Fields>
bool ReadMembers(const nlohmann::json& j, ReadContext& ctx, Fields&&... fields) {
  if (!j.is_object()) return ctx.Fail("expected an object");
  bool ok = true;
  auto one = [&](const char* name, auto& member) {
    if (!j.contains(name)) return;
    auto scope = ctx.Enter(name);
    ok = FieldCodec<std::remove_reference_t<decltype(member)>>::Read(j[name], member, ctx) && ok;
  };
  (one(fields.first, fields.second), ...);
  return ok;
}
template <class T>
std::pair<const char*, T&> M(const char* name, T& member) {
  return {name, member};
}

}  // namespace

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

Animator::~Animator() {
  auto& list = Animators();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Animator::Awake() {
  Animators().push_back(this);
  if (!controller) return;
  for (const AnimatorParameter& p : controller->parameters) bools_[p.name] = p.defaultValue;
  std::string first = controller->defaultState;
  if (first.empty() && !controller->states.empty()) first = controller->states.front().name;
  if (!first.empty()) Enter(first, 0);
}

void Animator::SetBool(const std::string& name, bool value) {
  auto it = bools_.find(name);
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

const AnimatorState* Animator::Current() const { return controller ? controller->FindState(state_) : nullptr; }

float Animator::normalizedTime() const {
  const AnimatorState* s = Current();
  float length = s && s->clip ? s->clip->length : 0;
  return length > 0 ? time_ / length : 0;
}

void Animator::Enter(const std::string& state, float time) {
  state_ = state;
  time_ = time;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  const AnimatorState* s = controller ? controller->FindState(state) : nullptr;
  if (!s) {
    Debug::LogWarning("Animator on '" + gameObject().name() + "': no state named '" + state + "'");
    return;
  }
  float length = s->clip ? s->clip->length : 0;
  if (normalizedTime < 0) {
    if (state_ != state) Enter(state, 0);
  } else {
    Enter(state, normalizedTime * length);
  }
  // Show the pose at once, so a frozen animator (speed 0) still shows the frame asked for.
  if (s->clip) s->clip->SampleAnimation(gameObject(), s->clip->loop && length > 0 ? std::fmod(time_, length) : time_);
}

void Animator::Tick(float dt) {
  if (!controller) return;
  // At most one transition per frame, so a cycle of conditions cannot spin.
  for (const AnimatorTransition& t : controller->transitions) {
    if (t.from != "Any" && t.from != state_) continue;
    if (t.from == "Any" && t.to == state_) continue;
    bool holds = true;
    if (!t.parameter.empty()) {
      auto it = bools_.find(t.parameter);
      holds = it != bools_.end() && it->second == t.value;
    }
    if (t.exitTime >= 0) holds = holds && normalizedTime() >= t.exitTime;
    if (holds && controller->FindState(t.to)) {
      Enter(t.to, 0);
      break;
    }
  }
  const AnimatorState* s = Current();
  if (!s || !s->clip) return;
  AnimationClip* clip = s->clip;
  float before = time_;
  time_ += dt * speed * s->speed;
  float length = clip->length;
  if (clip->loop && length > 0) {
    float a = std::fmod(before, length), b = std::fmod(time_, length);
    if (b >= a) clip->FireEvents(gameObject(), a, b);
    else {
      clip->FireEvents(gameObject(), a, length);
      clip->FireEvents(gameObject(), -1e-6f, b);
    }
    clip->SampleAnimation(gameObject(), b);
  } else {
    clip->FireEvents(gameObject(), before, std::min(time_, length));
    clip->SampleAnimation(gameObject(), time_);
  }
}

void Animator::TickAll(float dt) {
  if (!Animators().empty()) TickEach(dt);  // most scenes have none: one test
}

void Animator::TickEach(float dt) {
  // A copy, in storage kept from frame to frame: a state's events may add or remove animators.
  static std::vector<Animator*> pass;
  pass.assign(Animators().begin(), Animators().end());
  for (Animator* a : pass)
    if (a->isActiveAndEnabled()) a->Tick(dt);
}

bool FieldCodec<AnimatorState>::Read(const nlohmann::json& j, AnimatorState& v, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("name")) return ctx.Fail("expected {\"name\", \"clip\", \"speed\"}");
  return ReadMembers(j, ctx, M("name", v.name), M("clip", v.clip), M("speed", v.speed));
}
void FieldCodec<AnimatorState>::Write(const AnimatorState& v, nlohmann::json& j) {
  j = {{"name", v.name}, {"speed", v.speed}};
  FieldCodec<AnimationClip*>::Write(v.clip, j["clip"]);
}
bool FieldCodec<AnimatorParameter>::Read(const nlohmann::json& j, AnimatorParameter& v, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("name")) return ctx.Fail("expected {\"name\", \"default\"}");
  return ReadMembers(j, ctx, M("name", v.name), M("default", v.defaultValue));
}
bool FieldCodec<AnimatorTransition>::Read(const nlohmann::json& j, AnimatorTransition& v, ReadContext& ctx) {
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

TF_REGISTER(Animator) {
  type.Base<Behaviour>().Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

}  // namespace tf
