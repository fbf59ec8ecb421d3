#pragma once
// Animator: a state machine of clips. The controller (a data asset) lists states, bool
// parameters and transitions; the animator plays the current state's clip on game time times
// `speed`, and moves to another state when a transition's condition holds (checked in order,
// transitions from "Any" first). Play() jumps to a state at a normalised time at once.
//
//   content/Resources/Animators/Girl.json:
//   { "type": "AnimatorController", "defaultState": "Idle",
//     "parameters": [ { "name": "kiss", "default": false } ],
//     "states": [ { "name": "Idle", "clip": "Animations/GirlIdle", "speed": 1 },
//                 { "name": "Kiss", "clip": "Animations/GirlKiss" } ],
//     "transitions": [ { "from": "Idle", "to": "Kiss", "parameter": "kiss", "value": true },
//                      { "from": "Kiss", "to": "Idle", "exitTime": 1 } ] }
//
// A transition with only an exitTime fires once the state's normalised time reaches it; with
// a parameter and an exitTime it needs both. Transitions are immediate (no blending).

#include <map>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/scriptable_object.h"
#include "platform/render/animation_clip.h"

namespace tf {

struct AnimatorState {
  std::string name;
  AnimationClip* clip = nullptr;
  float speed = 1;
};

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
};

struct AnimatorTransition {
  /// A state name, or "Any".
  std::string from;
  std::string to;
  /// Empty: no parameter condition.
  std::string parameter;
  bool value = true;
  /// Negative: no exit-time condition.
  float exitTime = -1;
};

class AnimatorController : public ScriptableObject {
 public:
  std::string defaultState;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// The state of that name, or null.
  const AnimatorState* FindState(const std::string& name) const;
};

class Animator : public Behaviour {
 public:
  AnimatorController* controller = nullptr;
  float speed = 1;

  ~Animator() override;
  void Awake() override;

  /// Sets a bool parameter; an unknown name logs a warning and is ignored. Main thread.
  void SetBool(const std::string& name, bool value);
  /// A bool parameter; false (and a warning) for an unknown name.
  bool GetBool(const std::string& name) const;
  /// Jumps to `state` at `normalizedTime` (0..1 of its clip; negative keeps the current time
  /// when already in that state, else starts it). `layer` is accepted for shape; there is one.
  /// An unknown state logs a warning and changes nothing.
  void Play(const std::string& state, int layer = -1, float normalizedTime = -1);
  /// The current state's name ("" without a controller).
  const std::string& currentState() const { return state_; }
  bool IsInState(const std::string& name) const { return state_ == name; }
  /// Seconds into the current state's clip divided by its length (keeps growing on loops).
  float normalizedTime() const;
  /// Multiplies the clip rate; 0 freezes the pose.
  void SetSpeed(float value) { speed = value; }

  /// Advances every enabled animator by `dt` (the render module's animation phase).
  static void TickAll(float dt);
  /// Whether any animator exists (enabled or not). Main thread.
  static bool AnyListed();

 private:
  // A transition with its states and parameter found once, so that a frame compares indices.
  struct Route {
    static constexpr int AnyState = -1;
    /// A name no state has: compared by name with the current one (a default state missing
    /// from the controller).
    static constexpr int UnknownState = -2;
    const AnimatorTransition* transition = nullptr;
    int from = AnyState;
    /// UnknownState: the transition never fires.
    int to = UnknownState;
    /// The parameter's value in bools_; null for no parameter condition.
    const bool* parameter = nullptr;
    /// The transition names a parameter the animator does not have: it never holds.
    bool unknownParameter = false;
  };
  /// `stillListed` tells whether this animator survived the clip events it fired.
  template <class StillListed>
  void Tick(float dt, const StillListed& stillListed);
  /// TickAll's work when there are animators; out of line, so that the scenes without any pay
  /// one test.
  [[gnu::noinline]] static void TickEach(float dt);
  void Enter(const std::string& state, float time);
  void Enter(int state, float time);
  int IndexOf(const std::string& state) const;
  /// Finds the routes and the current state's index again when the controller is not the one
  /// they were found for.
  void FindRoutes();
  const AnimatorState* Current() const;
  std::map<std::string, bool> bools_;
  std::string state_;
  int stateIndex_ = Route::UnknownState;
  float time_ = 0;
  const AnimatorController* routedFor_ = nullptr;
  std::vector<Route> routes_;
  ClipBinding binding_;
};

template <>
struct FieldCodec<AnimatorState> {
  static bool Read(const nlohmann::json& j, AnimatorState& v, ReadContext& ctx);
  static void Write(const AnimatorState& v, nlohmann::json& j);
  static void Copy(const AnimatorState& from, AnimatorState& to, CloneContext&) { to = from; }
};
template <>
struct FieldCodec<AnimatorParameter> {
  static bool Read(const nlohmann::json& j, AnimatorParameter& v, ReadContext& ctx);
  static void Write(const AnimatorParameter& v, nlohmann::json& j) { j = {{"name", v.name}, {"default", v.defaultValue}}; }
  static void Copy(const AnimatorParameter& from, AnimatorParameter& to, CloneContext&) { to = from; }
};
template <>
struct FieldCodec<AnimatorTransition> {
  static bool Read(const nlohmann::json& j, AnimatorTransition& v, ReadContext& ctx);
  static void Write(const AnimatorTransition& v, nlohmann::json& j);
  static void Copy(const AnimatorTransition& from, AnimatorTransition& to, CloneContext&) { to = from; }
};
template <>
struct FieldCodec<AnimatorController*> {
  static bool Read(const nlohmann::json& j, AnimatorController*& v, ReadContext& ctx);
  static void Write(AnimatorController* const& v, nlohmann::json& j) { j = v ? nlohmann::json(v->name()) : nullptr; }
  static void Copy(AnimatorController* const& from, AnimatorController*& to, CloneContext&) { to = from; }
};

}  // namespace tf
