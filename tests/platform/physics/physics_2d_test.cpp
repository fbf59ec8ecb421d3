/*
 * Checks ray and point queries against small scenes built from inline JSON. Each test builds its
 * objects and queries them at once, with no frame run in between, then compares the colliders
 * found by name or by pointer. A collider may be switched off between two queries, and the next
 * query has to show it.
 */
#include "platform/physics/physics_2d.h"

#include <gtest/gtest.h>

#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "tests/platform/physics/physics_test_support.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class QueryTest : public testing::EngineTest {};

TEST_F(QueryTest, RaycastAllOrdersHitsByDistanceAndStartsInsideTheOrigin) {
  // Created far to near, so creation order cannot pass for distance order.
  auto roots = testing::BuildContent(R"({"objects": [
    {"id": "far", "name": "Far", "position": [6, 0, 0], "components": [{"type": "BoxCollider2D"}]},
    {"id": "mid", "name": "Mid", "position": [3, 0, 0], "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}]},
    {"id": "home", "name": "Home", "position": [0, 0, 0], "components": [{"type": "BoxCollider2D"}]},
    {"id": "off", "name": "Off", "position": [3, 4, 0], "components": [{"type": "BoxCollider2D"}]}]})");
  // Stops the test here if the content failed to build, because roots[1] is read below. Roots come
  // in the order of the JSON, so that one is Mid.
  ASSERT_EQ(roots.size(), 4u);

  // The direction has length 2, yet distances are expected in world units: Mid's circle starts at
  // 3 - 0.5 = 2.5 and Far's box at 6 - 0.5 = 5.5.
  auto hits = Physics2D::RaycastAll({0, 0}, {2, 0}, 10);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->name(), "Home");
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[1].collider->name(), "Mid");
  EXPECT_NEAR(hits[1].distance, 2.5f, 1e-3);
  EXPECT_NEAR(hits[1].normal.x, -1, 1e-3);
  EXPECT_EQ(hits[1].rigidbody, roots[1]->GetComponent<Rigidbody2D>());
  EXPECT_EQ(hits[2].collider->name(), "Far");
  EXPECT_NEAR(hits[2].point.x, 5.5f, 1e-3);

  struct Case {
    Vector2 origin, direction;
    float distance;
    std::vector<std::string> names;
  };
  // Mid's near edge lies at 2.5, so a ray of 2.4 stops short of it. The last ray climbs along x =
  // 3 and meets Mid after 1.5, then Off after 5.5.
  const Case cases[] = {
      {{0, 0}, {1, 0}, 2.4f, {"Home"}},                // too short to reach Mid
      {{-5, 0}, {1, 0}, 100, {"Home", "Mid", "Far"}},  // from outside everything
      {{3, 0}, {0, 0}, 1, {"Mid"}},                     // no direction: what contains the origin
      {{3, -2}, {0, 1}, 10, {"Mid", "Off"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (auto& h : Physics2D::RaycastAll(c.origin, c.direction, c.distance)) names.push_back(h.collider->name());
    EXPECT_EQ(names, c.names) << c.origin.x << "," << c.origin.y;
  }
}

TEST_F(QueryTest, OverlapPointSeesTriggersAndSkipsDisabledColliders) {
  auto roots = testing::BuildContent(R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "BoxCollider2D", "size": [2, 2]}]},
    {"id": "b", "name": "B", "components": [{"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}]}]})");
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
  // 0.8 is inside the box, which reaches 1 from its centre, but outside the circle of radius 0.5,
  // so just one collider can answer.
  EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0}), roots[0]->GetComponent<Collider2D>());
  roots[0]->GetComponent<Collider2D>()->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), roots[1]->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0}), nullptr);
}

}  // namespace
}  // namespace tf
