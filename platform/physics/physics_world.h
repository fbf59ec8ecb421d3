#pragma once
// The one Box2D world of an engine run, and the bookkeeping that keeps it in step with the
// scene. Components of this folder use it; game code uses Rigidbody2D, the colliders, the
// joints and Physics2D instead.
//
// Each fixed step: bodies moved by code take their transform's pose, changed definitions are
// applied, joints waiting for their bodies are created; Box2D steps; awake bodies that moved
// write their poses back (sleeping and static ones are passed over without visiting their
// components); breakable joints read their reactions and over-strained ones break (the others
// read theirs only when asked); then the queued trigger, contact and joint-break callbacks are
// delivered. Box2D's own callbacks only queue.
// Everything here runs on the main thread.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

class b2World;
class b2Body;
class b2Fixture;

namespace tf {

class Collider2D;
class Joint2D;
class Rigidbody2D;
struct ContactPoint2D;

namespace physics {

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit, JointBreak };

struct ContactEvent {
  EventKind kind;
  Ref<Collider2D> a, b;
  // A Box2D manifold holds at most two points; kept inline so queueing an event takes no memory.
  std::array<Vector2, 2> points{};
  int pointCount = 0;
  Vector2 normal;  // from a toward b
  Vector2 relativeVelocity;  // velocity of b relative to a at the contact
  Ref<Joint2D> joint;        // JointBreak only
};

class World {
 public:
  /// The Box2D world, or nullptr outside an engine run.
  static b2World* Get();
  /// The static body that colliders without a body of their own join; nullptr outside a run.
  static b2Body* Ground();
  /// Changes with every engine run, so handles made in an earlier run read as stale.
  static std::uint64_t Generation();
  /// True while Box2D is stepping (its callbacks only queue).
  static bool InStep();
  /// A serial number that orders physics objects by creation.
  static std::uint64_t NextSerial();

  static void AddBody(Rigidbody2D& body);
  static void RemoveBody(Rigidbody2D& body);
  /// A body's depth in the hierarchy changed: write-back order must be sorted again.
  static void MarkBodiesUnsorted();
  /// A body moved by MovePosition gets its own velocity back after the next step it takes.
  static void AddMove(Rigidbody2D& body);
  /// A body took its pose from its transform (its colliders must look at their placement).
  static void NoteTeleport() { ++teleports_; }
  /// A body's mass or type may have changed (springs derive their stiffness from masses).
  static void MassesChanged() { ++massEpoch_; }
  /// Changes whenever MassesChanged is called.
  static std::uint64_t MassEpoch() { return massEpoch_; }
  /// Fixed steps taken since the program started; a reading stamped with it is current until
  /// the next step.
  static std::uint64_t StepCount() { return steps_; }
  /// 1 / the length in seconds of the last step (0 before any).
  static float LastInvDt() { return lastInvDt_; }
  static void AddCollider(Collider2D& collider);
  static void RemoveCollider(Collider2D& collider);
  static void AddJoint(Joint2D& joint);
  static void RemoveJoint(Joint2D& joint);

  /// Queues a callback; delivered after the step, or by DeliverPending outside it.
  static void Queue(ContactEvent event);
  /// Delivers what is queued unless Box2D is stepping or a delivery is already running (which
  /// then takes the new events too). Called after every change that can end contacts.
  static void DeliverPending();

  /// Newest transform version from `t` up to, not including, `stop` (nullptr: the root); it
  /// changes whenever any of those transforms changes or is reparented. Inline: every listed
  /// body and collider asks it every step.
  static std::uint64_t ChainVersion(const Transform& t, const Transform* stop) {
    std::uint64_t newest = 0;
    for (const Transform* p = &t; p && p != stop; p = p->parent()) newest = std::max(newest, p->version());
    return newest;
  }
  /// Runs one fixed step; the engine module calls it.
  static void Step(float dt);

  static void Startup();
  static void Shutdown();

 private:
  static inline std::uint64_t teleports_ = 0;
  static inline std::uint64_t massEpoch_ = 0;
  static inline std::uint64_t steps_ = 0;
  static inline float lastInvDt_ = 0;
};

}  // namespace physics
}  // namespace tf
