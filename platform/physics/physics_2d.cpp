/*
 * Answers point and ray queries by turning Box2D's fixture callbacks into results per collider.
 * Box2D reports in the order of its internal tree, so results are gathered first and then sorted,
 * with creation serials making the order repeatable. RaycastAll starts from OverlapPointAll,
 * because a Box2D ray does not hit a shape it starts inside. The single-result queries take the
 * front of the sorted list, and without a world the results are empty.
 */
#include "platform/physics/physics_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

namespace tf {
namespace {

using physics::World;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool ByCreation(const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); }

class PointQuery final : public b2QueryCallback {
 public:
  explicit PointQuery(b2Vec2 p) : point_(p) {}
  bool ReportFixture(b2Fixture* f) override {
    Collider2D* c = ColliderOf(f);
    // The box query is only coarse, so TestPoint decides. The search keeps a collider with several
    // fixtures from being listed twice.
    if (c && f->TestPoint(point_) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return true;
  }
  std::vector<Collider2D*> found;

 private:
  b2Vec2 point_;
};

// Keeps the nearest hit per collider: a collider made of several pieces is one hit.
class RayQuery final : public b2RayCastCallback {
 public:
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(f);
    // Returning -1 skips this fixture, while 1 continues with the ray at full length. Returning
    // the fraction would shorten the ray and lose hits farther away.
    if (!c) return -1;
    for (auto& hit : hits)
      if (hit.collider == c) {
        // Pieces can arrive in any order: fractions 0.6 and then 0.4 leave 0.4.
        if (fraction < hit.fraction) hit = Make(c, point, normal, fraction);
        return 1;
      }
    hits.push_back(Make(c, point, normal, fraction));
    return 1;
  }
  std::vector<RaycastHit2D> hits;

 private:
  static RaycastHit2D Make(Collider2D* c, const b2Vec2& p, const b2Vec2& n, float fraction) {
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.point = {p.x, p.y};
    h.normal = {n.x, n.y};
    h.fraction = fraction;
    return h;
  }
};

}  // namespace

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) {
  b2World* world = World::Get();
  if (!world) return {};
  PointQuery query({point.x, point.y});
  b2AABB box;
  box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
  box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
  world->QueryAABB(&query, box);
  std::sort(query.found.begin(), query.found.end(), ByCreation);
  return query.found;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point) {
  auto all = OverlapPointAll(point);
  return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance) {
  std::vector<RaycastHit2D> hits;
  b2World* world = World::Get();
  // Written as a negation so that NaN is rejected along with negative lengths.
  if (!world || !(distance >= 0)) return hits;
  // Colliders that contain the origin are hit at once, as the ray starts inside them.
  for (Collider2D* c : OverlapPointAll(origin)) {
    // Normal, distance and fraction keep their zero defaults, which sorts these hits first.
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.point = origin;
    hits.push_back(h);
  }
  Vector2 dir = direction.Normalized();
  // Box2D needs a ray of nonzero length.
  if (dir.SqrMagnitude() > 0 && distance > 0) {
    RayQuery query;
    Vector2 end = origin + dir * distance;
    world->RayCast(&query, {origin.x, origin.y}, {end.x, end.y});
    for (RaycastHit2D& h : query.hits) {
      // A collider containing the origin may have another piece ahead; its hit at distance 0
      // stands.
      if (std::any_of(hits.begin(), hits.end(), [&](const RaycastHit2D& o) { return o.collider == h.collider; }))
        continue;
      // Fraction 0.25 of a ray of length 10 is 2.5 units.
      h.distance = h.fraction * distance;
      hits.push_back(h);
    }
  }
  for (RaycastHit2D& h : hits) h.fraction = distance > 0 ? h.distance / distance : 0;
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->serial() < b.collider->serial();
  });
  return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
  auto hits = RaycastAll(origin, direction, distance);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace tf
