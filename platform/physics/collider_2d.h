#pragma once
// Colliders: the shapes of the physics scene, and the collision record of their callbacks.
//
// A collider joins the nearest Rigidbody2D on its object or a parent, or the static ground
// when there is none. Its shape follows its transform (scale included) relative to that body;
// sizes and offsets are in the collider's local units. A trigger (isTrigger) reports
// OnTriggerEnter2D/Exit2D instead of colliding. Contacts need at least one dynamic body.
//
// Callbacks run after the physics step, never inside it, on the behaviours of the collider's
// object and (when different) of its body's object that are enabled on an active object (an
// object being deactivated or destroyed hears nothing more). The collider
// created first in a pair gets its calls first. A collider that is disabled, deactivated or
// destroyed while touching reports the exits at once. A callback may destroy, disable, retag,
// reparent or change body types.
//
// Content that gives an impossible shape (a size or radius that is not positive, too few
// points) logs "<object>: <problem>" when the collider awakes and leaves it out of the world.
// Definition fields may be changed at run time; the shape follows at the next fixed step.
// Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_world.h"

class b2Body;
class b2Fixture;

namespace tf {

class GameObject;
class Rigidbody2D;
class Transform;
namespace physics {
class ShapeList;
}

struct ContactPoint2D {
  /// World point of the contact.
  Vector2 point;
  /// Unit normal pointing from the other collider toward this one.
  Vector2 normal;
};

/// What OnCollisionEnter2D/Exit2D receive: the other side first, as seen by the receiver.
class Collision2D {
 public:
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, nullptr for the ground
  Rigidbody2D* otherRigidbody = nullptr;
  /// Contact points at the start of the contact (empty on exit).
  std::vector<ContactPoint2D> contacts;
  /// Velocity of the other body relative to the receiver's, world units per second.
  Vector2 relativeVelocity;

  GameObject& gameObject() const;
  Transform& transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

struct Collider2DDef {
  Vector2 offset;
  bool isTrigger = false;
  /// kg per square world unit; counts for the body's mass only with useAutoMass.
  float density = 1.0f;
  float friction = 0.4f;
  float bounciness = 0.0f;
  bool operator==(const Collider2DDef&) const = default;
};

class Collider2D : public Behaviour, public Collider2DDef {
 public:
  ~Collider2D() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The body this collider is part of, or nullptr when it sits on the static ground.
  Rigidbody2D* attachedRigidbody() const { return body_; }
  /// Whether the world point lies inside the collider's shape (false when not in the world).
  bool OverlapPoint(Vector2 worldPoint) const;
  /// Whether this collider currently touches (or, as a trigger, overlaps) `other`.
  bool IsTouching(const Collider2D& other) const;
  /// World-space bounding box (min, max); zero when not in the world.
  std::pair<Vector2, Vector2> bounds() const;
  /// Switches between trigger and solid at once.
  void SetIsTrigger(bool value);
  /// In the world now (enabled, active, valid, with its shapes created).
  bool IsInWorld() const { return !fixtures_.empty(); }
  std::uint64_t serial() const { return serial_; }

  // Bookkeeping for the physics world and Rigidbody2D.
  /// Before a step: follows changes of the definition and moves since the last step;
  /// `anyTeleport` is whether any body teleported since the last call. Inline, as every
  /// collider passes here every step and most have nothing to do.
  void SyncBeforeStep(bool anyTeleport) {
    if (inert_ || !transform_) return;
    if (!anyTeleport && physics::World::ChainVersion(*transform_, bodyTransform_) == syncedVersion_ &&
        static_cast<const Collider2DDef&>(*this) == appliedDef_ && !ShapeChanged())
      return;
    Sync(anyTeleport);
  }
  /// Rebuilds the shapes on the nearest body (after bodies appear, vanish or change).
  void Reattach();
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

 protected:
  /// A problem with the definition, or "" when it can be built.
  virtual std::string Validate() const = 0;
  /// Shapes in body-local coordinates; `toBody` maps a collider-local point (offset not yet
  /// added) there. `scale` is the collider's world scale. Empty when degenerate right now.
  struct Mapping {
    const Transform* transform;
    Vector2 bodyPosition;
    float bodyCos, bodySin;
    Vector2 ToBody(Vector2 local) const;
    float Scale() const;
  };
  virtual void BuildShapes(const Mapping& map, physics::ShapeList& out) const = 0;
  virtual bool ShapeChanged() const = 0;
  virtual void RememberShape() = 0;

 private:
  void Sync(bool anyTeleport);
  void Resync(const Transform& t, const Transform* bodyTransform, bool moved, bool teleported);
  void CreateFixtures();
  void DestroyFixtures();
  Rigidbody2D* FindBody() const;
  void ApplyMaterial();

  std::vector<b2Fixture*> fixtures_;
  Rigidbody2D* body_ = nullptr;
  b2Body* b2body_ = nullptr;
  // The own transform and the body's (nullptr on the ground) while in the world, kept so that a
  // step does not visit the objects to find them.
  const Transform* transform_ = nullptr;
  const Transform* bodyTransform_ = nullptr;
  std::uint64_t generation_ = 0;
  std::uint64_t serial_ = 0;
  std::uint64_t syncedVersion_ = 0;
  // The body's teleport count when the shape was last placed: moves and rescales above the
  // body reach the collider only through a teleport of the body.
  std::uint64_t syncedBodyTeleports_ = 0;
  Vector3 syncedScale_;
  Collider2DDef appliedDef_;
  bool inert_ = false;
  bool registered_ = false;
  friend class Rigidbody2D;
};

struct BoxCollider2DDef {
  Vector2 size{1, 1};
  /// Rounds the corners; the box grows by this radius.
  float edgeRadius = 0;
  bool operator==(const BoxCollider2DDef&) const = default;
};

class BoxCollider2D final : public Collider2D, public BoxCollider2DDef {
 protected:
  std::string Validate() const override;
  void BuildShapes(const Mapping& map, physics::ShapeList& out) const override;
  bool ShapeChanged() const override { return !(static_cast<const BoxCollider2DDef&>(*this) == applied_); }
  void RememberShape() override { applied_ = *this; }

 private:
  BoxCollider2DDef applied_;
};

struct CircleCollider2DDef {
  float radius = 0.5f;
  bool operator==(const CircleCollider2DDef&) const = default;
};

class CircleCollider2D final : public Collider2D, public CircleCollider2DDef {
 protected:
  std::string Validate() const override;
  void BuildShapes(const Mapping& map, physics::ShapeList& out) const override;
  bool ShapeChanged() const override { return !(static_cast<const CircleCollider2DDef&>(*this) == applied_); }
  void RememberShape() override { applied_ = *this; }

 private:
  CircleCollider2DDef applied_;
};

struct EdgeCollider2DDef {
  /// At least two points, local units; consecutive points make two-sided segments.
  std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius = 0;
  bool operator==(const EdgeCollider2DDef&) const = default;
};

class EdgeCollider2D final : public Collider2D, public EdgeCollider2DDef {
 protected:
  std::string Validate() const override;
  void BuildShapes(const Mapping& map, physics::ShapeList& out) const override;
  bool ShapeChanged() const override { return !(static_cast<const EdgeCollider2DDef&>(*this) == applied_); }
  void RememberShape() override { applied_ = *this; }

 private:
  EdgeCollider2DDef applied_;
};

struct PolygonCollider2DDef {
  /// A simple polygon (convex or not) of at least three points, local units, either winding.
  std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  bool operator==(const PolygonCollider2DDef&) const = default;
};

class PolygonCollider2D final : public Collider2D, public PolygonCollider2DDef {
 protected:
  std::string Validate() const override;
  void BuildShapes(const Mapping& map, physics::ShapeList& out) const override;
  bool ShapeChanged() const override { return !(static_cast<const PolygonCollider2DDef&>(*this) == applied_); }
  void RememberShape() override { applied_ = *this; }

 private:
  PolygonCollider2DDef applied_;
};

}  // namespace tf
