#pragma once
// Joints between the body on the joint's own object and a connected body (or the world).
//
// A joint needs a Rigidbody2D on its own object; content without one logs
// "<object>: <Type> needs a Rigidbody2D on its object" and the joint stays out of the world.
// The Box2D joint exists while the joint is enabled on an active object and both bodies are
// in the world; it is created at once when possible, otherwise at the next fixed step.
//
// Reaction: reactionForce (newtons) and reactionTorque (N·m) hold Box2D's reaction of the last
// fixed step with the joint's own body as body A: the force the joint applies to the connected
// body (or the world). They are read from Box2D when first asked after a step (and kept when the
// Box2D joint goes), so joints nobody reads and that cannot break cost nothing after a step.
// A body of mass m hanging at rest from a hinge to the world reads reactionForce = (0, -m·g):
// a downward pull on the own body reads as negative y.
// When |reactionForce| exceeds breakForce or |reactionTorque| exceeds breakTorque, the joint
// leaves the world at once, OnJointBreak2D(joint) reaches the active, enabled behaviours of its
// object (exactly once, after the step's contact callbacks), and the component is destroyed at
// the end of the frame.
//
// Angles are degrees; jointAngle, limits and motor speed measure the own body's rotation
// relative to the connected body, counter-clockwise positive. Main thread only.

#include <cstdint>
#include <limits>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class b2Body;
class b2Joint;
class b2RevoluteJoint;
class b2DistanceJoint;

namespace tf {

class Rigidbody2D;

struct Joint2DDef {
  /// The other body; none joins the world at connectedAnchor.
  Ref<Rigidbody2D> connectedBody;
  /// Anchor in the own body's local space.
  Vector2 anchor;
  /// Anchor in the connected body's local space, or a world point without a connected body.
  Vector2 connectedAnchor;
  /// Computes connectedAnchor so that it coincides with anchor whenever the joint is created.
  bool autoConfigureConnectedAnchor = true;
  /// Whether the two jointed bodies collide with each other.
  bool enableCollision = false;
  float breakForce = std::numeric_limits<float>::infinity();
  float breakTorque = std::numeric_limits<float>::infinity();
};

class Joint2D : public Behaviour, public Joint2DDef {
 public:
  ~Joint2D() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Newtons, as of the last fixed step (see the header comment for the sign).
  Vector2 reactionForce() const {
    RefreshReaction();
    return reactionForce_;
  }
  /// N·m, as of the last fixed step.
  float reactionTorque() const {
    RefreshReaction();
    return reactionTorque_;
  }
  /// The own body (nullptr when missing).
  Rigidbody2D* attachedRigidbody() const;
  /// Changes the connected body (nullptr: the world); the Box2D joint is rebuilt at once.
  void SetConnectedBody(Rigidbody2D* body);
  /// True while the Box2D joint exists.
  bool IsInWorld() const { return joint_ != nullptr; }
  b2Joint* joint() const { return joint_; }

  // Bookkeeping for the physics world.
  void SyncBeforeStep();
  /// Whether a reaction can break the joint (a break force or torque other than infinity).
  bool IsBreakable() const { return breakForce < Infinity || breakTorque < Infinity; }
  /// Checks the reaction of the step just taken against the thresholds; true when the joint has
  /// broken. Only breakable joints need it.
  bool CheckBreak();
  /// Box2D destroyed the joint along with one of its bodies.
  void Lost();
  std::uint64_t serial() const { return serial_; }

 protected:
  /// Creates the Box2D joint between `own` and `other` (ground when no connected body).
  virtual b2Joint* CreateJoint(b2Body* own, b2Body* other) = 0;
  /// Applies changed motor, limit or spring settings in place; false when a rebuild is needed.
  virtual bool ApplyChanges() = 0;
  void Rebuild();

 private:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  bool TryCreate();
  void DestroyJoint();
  /// Brings reactionForce_ and reactionTorque_ to the last step, if one ran since they were read.
  void RefreshReaction() const;
  /// Reads the reaction of the last step from Box2D; the joint must exist in this run's world.
  void ReadReaction() const;

  b2Joint* joint_ = nullptr;
  std::uint64_t generation_ = 0;
  std::uint64_t serial_ = 0;
  Rigidbody2D* appliedConnected_ = nullptr;
  Vector2 appliedAnchor_, appliedConnectedAnchor_;
  bool appliedCollision_ = false;
  // The reaction as of step readStep_ of the physics world (its StepCount).
  mutable Vector2 reactionForce_;
  mutable float reactionTorque_ = 0;
  mutable std::uint64_t readStep_ = 0;
  bool inert_ = false;
  bool broken_ = false;
  bool registered_ = false;
};

struct JointAngleLimits2D {
  float min = 0;
  float max = 359;
  bool operator==(const JointAngleLimits2D&) const = default;
};

struct JointMotor2D {
  /// Degrees per second.
  float motorSpeed = 0;
  /// N·m.
  float maxMotorTorque = 10000;
  bool operator==(const JointMotor2D&) const = default;
};

struct HingeJoint2DDef {
  bool useLimits = false;
  JointAngleLimits2D limits;
  bool useMotor = false;
  JointMotor2D motor;
  bool operator==(const HingeJoint2DDef&) const = default;
};

/// A revolute joint: the bodies share the anchor point and turn freely about it.
class HingeJoint2D final : public Joint2D, public HingeJoint2DDef {
 public:
  /// Degrees, the own body's rotation relative to the connected body since creation.
  float jointAngle() const;
  /// Degrees per second.
  float jointSpeed() const;

 protected:
  b2Joint* CreateJoint(b2Body* own, b2Body* other) override;
  bool ApplyChanges() override;

 private:
  void ApplyLimitsAndMotorOn(b2RevoluteJoint* joint);
  HingeJoint2DDef applied_;
};

struct SpringJoint2DDef {
  /// World units between the anchors at rest.
  float distance = 1;
  /// Sets distance to the anchors' current separation whenever the joint is created.
  bool autoConfigureDistance = true;
  /// Oscillations per second; 0 makes the link rigid.
  float frequency = 1;
  /// 0 (no damping) to 1 (critical).
  float dampingRatio = 0;
  bool operator==(const SpringJoint2DDef&) const = default;
};

/// A distance spring between the two anchors. Box2D wants a stiffness and a damping in newtons,
/// which depend on the masses the spring moves; they are derived again before any step after
/// which a body's mass or type changed (a kinematic body made dynamic, SetMass, colliders of an
/// auto-mass body), so the spring keeps its frequency and damping ratio, and both bodies wake.
class SpringJoint2D final : public Joint2D, public SpringJoint2DDef {
 protected:
  b2Joint* CreateJoint(b2Body* own, b2Body* other) override;
  bool ApplyChanges() override;

 private:
  void ApplySpringOn(b2DistanceJoint* joint);
  SpringJoint2DDef applied_;
  float appliedMassA_ = 0, appliedMassB_ = 0;
  // The world's mass epoch when the masses were last compared: unchanged, no mass has changed.
  std::uint64_t massEpoch_ = 0;
};

}  // namespace tf
