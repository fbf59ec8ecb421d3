// Physics in play takes no memory from the heap once a scene is running: contacts that begin and
// end, their callbacks, and colliders moved by code every step reuse storage they already have.

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "tests/support/allocation_count.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// Counts callbacks without taking memory, so that only the physics is counted.
struct Counts {
  int triggerEnters = 0, triggerExits = 0, collisionEnters = 0, collisionExits = 0, contactPoints = 0;
};
class Hits : public Behaviour {
 public:
  Counts n;
  void OnTriggerEnter2D(Collider2D&) override { ++n.triggerEnters; }
  void OnTriggerExit2D(Collider2D&) override { ++n.triggerExits; }
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++n.collisionEnters;
    n.contactPoints += c.contactCount();
  }
  void OnCollisionExit2D(const Collision2D&) override { ++n.collisionExits; }
};

// Sweeps its object to and fro along x by code, one fixed step at a time.
class Sweeper : public Behaviour {
 public:
  void FixedUpdate() override {
    Vector3 p = transform().position();
    if (p.x > 1.5f || p.x < -1.5f) speed_ = -speed_;
    transform().SetPosition({p.x + speed_, p.y, p.z});
  }

 private:
  float speed_ = 0.05f;
};

class PlayAllocationsTest : public testing::EngineTest {};

TEST_F(PlayAllocationsTest, BouncesTriggersAndAColliderMovedByCodeTakeNoMemory) {
  // A ball bouncing for ever on a floor, through a trigger zone that code sweeps across its path.
  GameObject* floor = GameObject::Create("Floor");
  auto* floorBox = floor->AddComponent<BoxCollider2D>();
  floorBox->size = {6, 0.5f};
  floorBox->bounciness = 1;
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({0, 3, 0});
  ball->AddComponent<Rigidbody2D>()->angularDrag = 0;
  auto* ballCircle = ball->AddComponent<CircleCollider2D>();
  ballCircle->radius = 0.25f;
  ballCircle->bounciness = 1;
  auto* ballHits = ball->AddComponent<Hits>();
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().SetPosition({0, 1.5f, 0});
  auto* zoneCircle = zone->AddComponent<CircleCollider2D>();
  zoneCircle->radius = 0.6f;
  zoneCircle->isTrigger = true;
  zone->AddComponent<Sweeper>();
  auto* zoneHits = zone->AddComponent<Hits>();

  // The first bounces and sweeps size what storage is kept.
  RunFor(3);
  const Counts ball0 = ballHits->n, zone0 = zoneHits->n;
  testing::AllocationCount count;
  RunFor(6);
  count.Stop();

  EXPECT_EQ(count.count(), 0);
  const Counts& b = ballHits->n;
  EXPECT_GE(b.collisionEnters - ball0.collisionEnters, 3) << "the ball kept bouncing";
  EXPECT_GE(b.collisionExits - ball0.collisionExits, 3);
  EXPECT_GE(b.contactPoints - ball0.contactPoints, 3) << "each bounce carries its contact point";
  EXPECT_GE(b.triggerEnters - ball0.triggerEnters, 1) << "the ball kept passing the zone";
  EXPECT_GE(zoneHits->n.triggerExits - zone0.triggerExits, 1);
}

}  // namespace
}  // namespace tf
