#pragma once
// Rigidbody2D: puts its object into the physics simulation.
//
// The Box2D body is created when the component is first enabled on an active object, leaves
// the simulation while its object is inactive (velocities are kept) and is removed with the
// component. After every step the body writes its pose into the transform; a transform moved
// by code or a tween moves the body (a teleport) at the next step. Colliders on this object
// and on children without a body of their own make up its shape.
//
// The definition fields are read when the body is created; changing them later (directly or
// through the setters) takes effect at once through a setter, or at the next fixed step.
// Mass is the body's total mass in kilograms, independent of collider size unless useAutoMass.
// Everything is main-thread only.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_world.h"

class b2Body;

namespace tf {

class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// Bit flags; FreezeAll = FreezePosition | FreezeRotation.
enum class RigidbodyConstraints2D : int {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class ForceMode2D { Force, Impulse };

struct Rigidbody2DDef {
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1.0f;
  /// Mass from collider areas and densities instead of `mass`.
  bool useAutoMass = false;
  float gravityScale = 1.0f;
  /// Linear and angular damping (per second).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
  /// Continuous collision against other moving bodies (for fast, small bodies).
  bool isBullet = false;
  bool operator==(const Rigidbody2DDef&) const = default;
};

class Rigidbody2D final : public Component, public Rigidbody2DDef {
 public:
  ~Rigidbody2D() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Changes the body type at once; contacts that end are reported after this call.
  void SetBodyType(RigidbodyType2D type);
  /// Total mass in kg; a value that is not positive logs an error and is ignored.
  void SetMass(float kilograms);
  void SetGravityScale(float scale);
  void SetConstraints(RigidbodyConstraints2D value);

  /// World units per second; zero when the body is not in the simulation.
  Vector2 velocity() const;
  void SetVelocity(Vector2 value);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// World-space position and rotation (degrees) of the body.
  Vector2 position() const;
  float rotation() const;
  /// Teleports the body (and its transform) to a world position.
  void SetPosition(Vector2 value);
  /// Moves a kinematic body to `target` over the next step by setting its velocity.
  void MovePosition(Vector2 target);
  /// Adds a force (newtons) or impulse (N·s) at the centre of mass; ignored when not simulated.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  /// As AddForce, applied at a world point (which also adds torque).
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  /// Torque in N·m (or angular impulse with Impulse), counter-clockwise positive.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  bool IsAwake() const;
  void WakeUp();
  /// In the simulation now: created, valid and on an active object.
  bool IsSimulated() const;
  /// The Box2D body, or nullptr when not created (or rejected as bad content).
  b2Body* body() const;

  // Bookkeeping for the physics world and colliders of this folder.
  /// Before a step: applies changed settings, a move by code and frozen axes. Inline, as every
  /// body in the simulation passes here every step and most have nothing to do.
  void SyncBeforeStep() {
    if (!simulated_) return;
    if (static_cast<const Rigidbody2DDef&>(*this) == applied_ && constraints == RigidbodyConstraints2D::None &&
        physics::World::ChainVersion(*transform_, nullptr) == syncedVersion_)
      return;
    Sync();
  }
  /// After a step: gives a body moved by MovePosition its own velocity back; false while the
  /// body is out of the simulation or static (the move stays pending).
  bool EndMove();
  /// After a step, for an awake, enabled body that is not static: writes its pose into the transform.
  void WriteBack();
  int depth() const { return depth_; }
  /// Counts the times the body took its pose from its transform (a move by code, or enabling).
  std::uint64_t teleports() const { return teleports_; }
  std::uint64_t serial() const { return serial_; }
  void Attach(Collider2D& collider);
  void Detach(Collider2D& collider);

 private:
  void Create();
  void Release();
  void Sync();
  void ApplyDefinition();
  void ApplyMass();
  void ReadTransform();
  void RememberFrozenPosition();

  b2Body* body_ = nullptr;
  // The Box2D body exists and is enabled (only this component enables and disables it).
  bool simulated_ = false;
  // The object's transform, kept so that a step does not visit the object to find it.
  Transform* transform_ = nullptr;
  std::uint64_t generation_ = 0;
  std::uint64_t serial_ = 0;
  std::uint64_t syncedVersion_ = ~0ull;
  std::uint64_t teleports_ = 0;
  // The pose last written into the transform; NaN when the transform may hold another.
  Vector2 writtenPosition_;
  float writtenAngle_ = std::numeric_limits<float>::quiet_NaN();
  Rigidbody2DDef applied_;
  Vector2 frozenPosition_;
  Vector2 velocityBeforeMove_;
  bool movePending_ = false;
  bool inert_ = false;
  bool registered_ = false;
  int depth_ = 0;
  std::vector<Collider2D*> attached_;
  friend class Collider2D;
};

}  // namespace tf
