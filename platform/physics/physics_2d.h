#pragma once
// Physics2D: queries against the physics scene and its global settings. Main thread only.
//
// Queries see every collider in the world, triggers included. A ray that starts inside a
// collider reports it first, at distance 0.

#include <vector>

#include "platform/engine/math.h"

namespace tf {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  /// The collider's body, nullptr for the static ground.
  Rigidbody2D* rigidbody = nullptr;
  Vector2 point;
  /// Surface normal at the hit (zero for a hit at the ray's origin).
  Vector2 normal;
  /// World units from the origin.
  float distance = 0;
  /// distance over the ray's length.
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
  Transform* transform() const;
};

class Physics2D {
 public:
  /// World units per second squared; (0, -9.81) unless changed.
  static Vector2 gravity();
  static void SetGravity(Vector2 value);

  /// Every collider along the ray within `distance` world units, nearest first (ties in
  /// creation order). A zero direction reports only the colliders containing `origin`.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = 1e6f);
  /// The nearest hit, or an empty hit.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e6f);
  /// The first collider (in creation order) containing the point, or nullptr.
  static Collider2D* OverlapPoint(Vector2 point);
  /// Every collider containing the point, in creation order.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point);
};

}  // namespace tf
