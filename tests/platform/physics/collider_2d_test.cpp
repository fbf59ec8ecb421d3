/*
 * Drops balls onto a box and checks which contact callbacks arrive, in what order and with what
 * data, then checks that collider shapes follow their body and their scale. Probe components on
 * the objects append lines such as "Zone.TriggerEnter(Ball)" to one shared journal, and
 * TakeJournal hands over the lines gathered so far and leaves it empty. The callback tests mostly
 * compare that journal as a whole, so a missing, repeated or reordered callback fails them.
 */
#include "platform/physics/collider_2d.h"

#include <gtest/gtest.h>

#include "platform/engine/lifecycle.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "tests/platform/physics/physics_test_support.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

using Strings = std::vector<std::string>;
using testing::PhysicsProbe;

class CallbackTest : public testing::EngineTest {
 protected:
  // The journal outlives a single test, so lines left by an earlier one are dropped before the
  // exact comparisons below.
  void SetUp() override {
    EngineTest::SetUp();
    testing::TakeJournal();
  }
  // A trigger zone at the origin and a ball that falls through it from y = 2.
  void ZoneAndBall() {
    zone = GameObject::Create("Zone");
    // The box spans y = -0.25 to 0.25 and has no Rigidbody2D, so it stays put. With the ball's
    // radius of 0.2, the two overlap while the ball's centre is between y = 0.45 and -0.45.
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->size = {2, 0.5f};
    box->isTrigger = true;
    zone->AddComponent<PhysicsProbe>();
    ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 2, 0});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 0.2f;
    ball->AddComponent<PhysicsProbe>();
  }
  // Each ZoneAndBall call overwrites these plain pointers, so a test that asks whether an object
  // is gone keeps a Ref to it.
  GameObject* zone = nullptr;
  GameObject* ball = nullptr;
};

TEST_F(CallbackTest, TriggerEnterAndExitOncePerPassOnBothObjects) {
  ZoneAndBall();
  RunFor(2.0);
  EXPECT_LT(ball->transform().position().y, -2) << "a trigger does not stop the ball";
  // The overlap lasts about 0.14 s of the fall, yet each side hears one enter and one exit, the
  // zone first.
  EXPECT_EQ(testing::TakeJournal(), (Strings{"Zone.TriggerEnter(Ball)", "Ball.TriggerEnter(Zone)",
                                             "Zone.TriggerExit(Ball)", "Ball.TriggerExit(Zone)"}));
}

// Only some parts of an object have contact callbacks, their own or inherited: each of those
// hears every contact, in the order of the parts, and the rest are passed over.
class InheritedProbe : public PhysicsProbe {};
class HearsOnlyTriggerExit : public Behaviour {
 public:
  void OnTriggerExit2D(Collider2D& other) override {
    // Worded unlike the probe's own line, so the journal shows which part heard the exit.
    testing::PhysicsJournal().push_back(name() + ".OnlyExit(" + other.name() + ")");
  }
};
class HearsNoContact : public Behaviour {
 public:
  void Update() override {}
};

TEST_F(CallbackTest, EveryPartWithAContactCallbackHearsItInTheOrderOfTheParts) {
  ZoneAndBall();
  zone->AddComponent<HearsNoContact>();
  zone->AddComponent<HearsOnlyTriggerExit>();
  zone->AddComponent<InheritedProbe>();
  RunFor(2.0);
  // The zone's parts are the probe from ZoneAndBall, then the three added here. The enter reaches
  // the first and the last, giving two equal lines; the exit also reaches the HearsOnlyTriggerExit
  // between them.
  EXPECT_EQ(testing::TakeJournal(),
            (Strings{"Zone.TriggerEnter(Ball)", "Zone.TriggerEnter(Ball)", "Ball.TriggerEnter(Zone)",
                     "Zone.TriggerExit(Ball)", "Zone.OnlyExit(Ball)", "Zone.TriggerExit(Ball)",
                     "Ball.TriggerExit(Zone)"}));
}

TEST_F(CallbackTest, DisablingOrDestroyingAColliderInsideTheZoneReportsTheExitOnce) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy);
    ZoneAndBall();
    // Without gravity the ball stays in the middle of the zone, so an exit can come only from
    // disabling or destroying it.
    ball->GetComponent<Rigidbody2D>()->gravityScale = 0;
    ball->transform().SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(testing::TakeJournal(), (Strings{"Zone.TriggerEnter(Ball)", "Ball.TriggerEnter(Zone)"}));
    if (destroy) {
      Destroy(ball);
      Frames(1);
      EXPECT_EQ(testing::TakeJournal(), (Strings{"Zone.TriggerExit(Ball)"}));
    } else {
      ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
      EXPECT_EQ(testing::TakeJournal(), (Strings{"Zone.TriggerExit(Ball)", "Ball.TriggerExit(Zone)"}))
          << "reported at once, while both still exist";
      // Later steps must not report the ended contact a second time.
      Frames(5);
      EXPECT_TRUE(testing::TakeJournal().empty());
      Destroy(ball);
    }
    Destroy(zone);
    Frames(1);
    testing::TakeJournal();
  }
}

TEST_F(CallbackTest, CallbackThatDestroysOrRetypesTheOtherObjectLeavesTheWorldSound) {
  ZoneAndBall();
  zone->GetComponent<BoxCollider2D>()->isTrigger = false;  // a floor now
  // Two more balls land on the floor; the floor removes the first and freezes the second.
  GameObject* second = GameObject::Create("Second");
  // At 0.6 to the side there is a gap of 0.2 between the two balls, so they land without touching,
  // and both are above the floor, which reaches from x = -1 to 1.
  second->transform().SetPosition({0.6f, 2, 0});
  auto* secondBody = second->AddComponent<Rigidbody2D>();
  second->AddComponent<CircleCollider2D>()->radius = 0.2f;
  // Both changes are made from within a contact callback, to the very object the contact is with.
  zone->GetComponent<PhysicsProbe>()->onEnter = [](PhysicsProbe&, Collider2D& other) {
    if (other.name() == "Ball") Destroy(&other.gameObject());
    if (other.name() == "Second") other.attachedRigidbody()->SetBodyType(RigidbodyType2D::Static);
  };
  Ref<GameObject> ballRef(ball);
  RunFor(1.5);
  EXPECT_FALSE(ballRef);
  EXPECT_EQ(secondBody->bodyType, RigidbodyType2D::Static);
  float restY = second->transform().position().y;
  RunFor(0.5);
  // The height must be exactly the same, since gravity does not move a static body.
  EXPECT_FLOAT_EQ(second->transform().position().y, restY);
  auto journal = testing::TakeJournal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Zone.CollisionEnter(Ball)"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Zone.CollisionExit(Second)"), 1)
      << "a static body cannot touch the static floor";
}

TEST_F(CallbackTest, CollisionReportsOtherSideAndContactPointsWithNormalTowardReceiver) {
  ZoneAndBall();
  zone->GetComponent<BoxCollider2D>()->isTrigger = false;
  // The ball falls 1.55 units to the floor in about 0.56 s, which leaves the rest of the second
  // for it to settle.
  RunFor(1.0);
  auto& floorHits = zone->GetComponent<PhysicsProbe>()->collisions;
  auto& ballHits = ball->GetComponent<PhysicsProbe>()->collisions;
  ASSERT_EQ(floorHits.size(), 1u);
  ASSERT_EQ(ballHits.size(), 1u);
  EXPECT_EQ(floorHits[0].collider, ball->GetComponent<Collider2D>());
  EXPECT_EQ(floorHits[0].rigidbody, ball->GetComponent<Rigidbody2D>());
  EXPECT_EQ(ballHits[0].rigidbody, nullptr) << "the floor sits on the static ground";
  ASSERT_GE(ballHits[0].contactCount(), 1);
  EXPECT_NEAR(ballHits[0].contacts[0].point.y, 0.25f, 0.02f);
  EXPECT_NEAR(ballHits[0].contacts[0].normal.y, 1, 1e-3) << "from the floor up toward the ball";
  EXPECT_NEAR(floorHits[0].contacts[0].normal.y, -1, 1e-3);
  // The ball lands at about 5.5 units per second. The negative sign shows that this is the other
  // object's velocity relative to the receiver.
  EXPECT_LT(floorHits[0].relativeVelocity.y, -1) << "the ball comes down onto the floor";
  EXPECT_NEAR(ball->transform().position().y, 0.45f, 0.02f) << "resting on the floor";
}

TEST_F(CallbackTest, ChildColliderJoinsParentBodyAndMovesWithIt) {
  // Tip has no Rigidbody2D of its own, so its circle becomes part of the parent's body.
  auto roots = testing::BuildContent(R"({"objects": [
    {"id": "p", "name": "Parent", "position": [0, 0, 0], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [1, 1]}]},
    {"id": "tip", "name": "Tip", "parent": "p", "position": [0, 1, 0], "components": [
      {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  auto* body = roots[0]->GetComponent<Rigidbody2D>();
  auto* tip = roots[0]->transform().GetChild(0)->gameObject().GetComponent<CircleCollider2D>();
  EXPECT_EQ(tip->attachedRigidbody(), body);
  body->SetVelocity({1, 0});
  RunFor(1.0);
  EXPECT_NEAR(roots[0]->transform().position().x, 1, 0.02);
  // One second at speed 1 carries the circle's centre from (0, 1) to (1, 1), and its radius of 0.2
  // no longer reaches the old place.
  EXPECT_TRUE(tip->OverlapPoint({1, 1}));
  EXPECT_FALSE(tip->OverlapPoint({0, 1}));

  // Only the component goes; both objects stay where they are.
  Destroy(body);
  Frames(1);
  EXPECT_EQ(tip->attachedRigidbody(), nullptr) << "without the body the collider sits on the ground";
  EXPECT_TRUE(tip->OverlapPoint({1, 1}));
}

class ColliderShapeTest : public testing::EngineTest {};

TEST_F(ColliderShapeTest, ScalingByCodeAtOrAboveAColliderResizesItAtTheNextStep) {
  struct Case {
    const char* scaled;
    int depth;  // below the root: holder, body, collider
  };
  for (Case c : {Case{"the holder above the body", 0}, Case{"the body's own object", 1}, Case{"the collider's object", 2}}) {
    SCOPED_TRACE(c.scaled);
    auto roots = testing::BuildContent(R"({"objects": [
      {"id": "h", "name": "Holder", "position": [0, 0, 0]},
      {"id": "b", "name": "Body", "parent": "h", "position": [0, 0, 0], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}]},
      {"id": "t", "name": "Tip", "parent": "b", "position": [0, 0, 0], "components": [
        {"type": "CircleCollider2D", "radius": 0.5}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    Transform& tip = *roots[0]->transform().GetChild(0)->GetChild(0);
    // The circle must already be in the world at its first size, or the test would only show that
    // a new shape is built to scale.
    Frames(2);
    Transform* target = &roots[0]->transform();
    for (int i = 0; i < c.depth; ++i) target = target->GetChild(0);
    target->SetLocalScale({2, 2, 1});
    Frames(2);
    auto [lo, hi] = tip.gameObject().GetComponent<CircleCollider2D>()->bounds();
    EXPECT_NEAR(hi.x - lo.x, 2, 1e-3) << "a circle of radius 0.5 at twice the scale";
    Destroy(roots[0]);
    Frames(1);
  }
}

}  // namespace
}  // namespace tf
