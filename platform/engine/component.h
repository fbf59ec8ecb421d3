#pragma once
// Component and Behaviour: what GameObjects are made of.
//
// Lifecycle of a behaviour (all on the main thread):
//   Awake        once, when its object is first active in the hierarchy (even if the behaviour is disabled)
//   OnEnable     each time it becomes enabled on an object active in the hierarchy
//   Start        once, in the first frame it is enabled and active, before its first Update
//   FixedUpdate  every fixed step (0.02 s of game time), before the physics step
//   Update       every frame
//   LateUpdate   every frame, after sequences, delayed calls, tweens and animation
//   OnDisable    each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy    once, at the end of the frame in which it (or its object) was destroyed, if it was awoken
// The full frame order is documented in engine.h.

#include <cstdint>
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"

namespace tf {

class GameObject;
class Transform;
class Sequence;
class Collider2D;
class Collision2D;
class Joint2D;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;
  /// The registered type name ("Rigidbody2D", "ObjDragger"), or "" for an unregistered type.
  std::string_view TypeName() const;
  template <class T>
  T* GetComponent() const;

  /// Engine hooks shared by every component; behaviours add the per-frame ones.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Whether the component counts as enabled by itself (always, for plain components).
  virtual bool IsEnabledSelf() const { return true; }

  bool IsAwoken() const { return awoken_; }
  /// True between OnEnable and OnDisable.
  bool IsEnabledInWorld() const { return enabledInWorld_; }
  /// Whether the component is a Behaviour, known from its type when it was attached.
  bool IsBehaviour() const { return (callbacks_ & kBehaviourType) != 0; }
  /// Whether its type overrides `callback` (a ComponentCallbackBits value); a part that does not
  /// cannot hear the call, so delivery may pass it over.
  bool Receives(std::uint16_t callback) const { return (callbacks_ & callback) != 0; }

  /// What a component's type can receive: a Behaviour, and the callbacks it overrides.
  enum ComponentCallbackBits : std::uint16_t {
    kBehaviourType = 1,
    kTriggerEnterCallback = 2,
    kTriggerExitCallback = 4,
    kCollisionEnterCallback = 8,
    kCollisionExitCallback = 16,
    kJointBreakCallback = 32,
    kMouseDownCallback = 64,
    kMouseUpCallback = 128,
    kMouseUpAsButtonCallback = 256,
  };

 private:
  friend class GameObject;
  friend class Lifecycle;
  GameObject* gameObject_ = nullptr;
  std::uint16_t callbacks_ = 0;  // ComponentCallbackBits of its type, set when it is attached
  bool awoken_ = false;
  bool enabledInWorld_ = false;
  bool destroyQueued_ = false;
};

/// Which per-step hooks a behaviour type overrides; the engine calls only those.
enum UpdateHookBits : std::uint8_t {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kOnGuiHook = 8,
};

struct BehaviourHooks;

struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  /// Enables or disables the behaviour; OnEnable/OnDisable run at once when its object is active.
  void SetEnabled(bool value);
  bool IsEnabledSelf() const final { return enabled_; }
  /// Enabled on an object active in the hierarchy (between OnEnable and OnDisable).
  bool isActiveAndEnabled() const { return IsEnabledInWorld(); }
  bool IsStarted() const { return started_; }

  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter2D(Collider2D& other) {}
  virtual void OnTriggerExit2D(Collider2D& other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
  virtual void OnJointBreak2D(Joint2D& joint) {}
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnGUI() {}

  /// Starts a timed sequence owned by this behaviour; it runs up to its first wait at once.
  /// It ends when it finishes, when StopSequence is called, or when the object is deactivated
  /// or destroyed (its scene unloading included). Main thread.
  SequenceHandle StartSequence(Sequence sequence);
  /// Ends a running sequence of this behaviour; a finished or unknown handle is ignored.
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();

  /// Runs the registered operation `operation` of this behaviour once after `seconds` of game
  /// time; it does not run if the behaviour has been destroyed meanwhile. An unknown operation
  /// logs one error and schedules nothing.
  void Invoke(std::string_view operation, float seconds);
  /// As Invoke, then again every `repeatSeconds` until cancelled.
  void InvokeRepeating(std::string_view operation, float seconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

 private:
  friend class Lifecycle;
  friend class SequenceScheduler;
  friend class GameObject;
  bool enabled_ = true;
  bool started_ = false;
  const BehaviourHooks* hooks_ = nullptr;  // of its type, set when it is attached
  std::int32_t slots_[5] = {-1, -1, -1, -1, -1};  // positions in the engine's behaviour lists
  std::int32_t runningSequences_ = 0;
};

/// The UpdateHookBits that T overrides, known at compile time: a behaviour without its own
/// Update costs nothing per frame.
template <class T>
constexpr std::uint8_t UpdateHooksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    using Base = void (Behaviour::*)();
    return (std::is_same_v<decltype(&T::FixedUpdate), Base> ? 0 : kFixedUpdateHook) |
           (std::is_same_v<decltype(&T::Update), Base> ? 0 : kUpdateHook) |
           (std::is_same_v<decltype(&T::LateUpdate), Base> ? 0 : kLateUpdateHook) |
           (std::is_same_v<decltype(&T::OnGUI), Base> ? 0 : kOnGuiHook);
  }
}

/// The Component::ComponentCallbackBits of T: whether it is a behaviour and which contact,
/// joint and press callbacks it overrides.
template <class T>
constexpr std::uint16_t CallbacksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    using C = Component;
    auto bit = [](bool inherited, std::uint16_t value) { return inherited ? std::uint16_t{0} : value; };
    using OnCollider = void (Behaviour::*)(Collider2D&);
    using OnCollision = void (Behaviour::*)(const Collision2D&);
    using OnPress = void (Behaviour::*)();
    return static_cast<std::uint16_t>(
        C::kBehaviourType |
        bit(std::is_same_v<decltype(&T::OnTriggerEnter2D), OnCollider>, C::kTriggerEnterCallback) |
        bit(std::is_same_v<decltype(&T::OnTriggerExit2D), OnCollider>, C::kTriggerExitCallback) |
        bit(std::is_same_v<decltype(&T::OnCollisionEnter2D), OnCollision>, C::kCollisionEnterCallback) |
        bit(std::is_same_v<decltype(&T::OnCollisionExit2D), OnCollision>, C::kCollisionExitCallback) |
        bit(std::is_same_v<decltype(&T::OnJointBreak2D), void (Behaviour::*)(Joint2D&)>, C::kJointBreakCallback) |
        bit(std::is_same_v<decltype(&T::OnMouseDown), OnPress>, C::kMouseDownCallback) |
        bit(std::is_same_v<decltype(&T::OnMouseUp), OnPress>, C::kMouseUpCallback) |
        bit(std::is_same_v<decltype(&T::OnMouseUpAsButton), OnPress>, C::kMouseUpAsButtonCallback));
  }
}

/// The per-step hooks of one behaviour type, as functions the engine calls directly: a hook
/// visit is one indirect call, without reading the behaviour's virtual table first. Null for a
/// hook the type does not override.
struct BehaviourHooks {
  std::uint8_t overridden = 0;  // UpdateHookBits
  std::uint16_t callbacks = 0;  // Component::ComponentCallbackBits
  void (*fixedUpdate)(Behaviour&) = nullptr;
  void (*update)(Behaviour&) = nullptr;
  void (*lateUpdate)(Behaviour&) = nullptr;
};

/// The hooks of behaviours whose type is exactly T (they call T's overriders without a virtual
/// lookup, so only objects created as a T may use them).
template <class T>
inline constexpr BehaviourHooks BehaviourHooksOf = [] {
  constexpr std::uint8_t bits = UpdateHooksOf<T>();
  BehaviourHooks hooks{bits, CallbacksOf<T>()};
  if constexpr ((bits & kFixedUpdateHook) != 0) hooks.fixedUpdate = [](Behaviour& b) { static_cast<T&>(b).T::FixedUpdate(); };
  if constexpr ((bits & kUpdateHook) != 0) hooks.update = [](Behaviour& b) { static_cast<T&>(b).T::Update(); };
  if constexpr ((bits & kLateUpdateHook) != 0) hooks.lateUpdate = [](Behaviour& b) { static_cast<T&>(b).T::LateUpdate(); };
  return hooks;
}();

/// BehaviourHooksOf<T> for a behaviour type, null for other components.
template <class T>
constexpr const BehaviourHooks* BehaviourHooksFor() {
  if constexpr (std::is_base_of_v<Behaviour, T>)
    return &BehaviourHooksOf<T>;
  else
    return nullptr;
}

}  // namespace tf
