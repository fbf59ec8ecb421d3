/*
 * Hangs, swings and pulls bodies on hinge and spring joints and checks the forces they report,
 * when they break, and how they are made again after a change. Scenes are mostly built from JSON,
 * so the joints pass through the same loading and checking as content, and are then changed by
 * code between frames. A joint can exist as a component without being in the physics world, which
 * IsInWorld tells apart: it may be waiting for a body, disabled or rejected. Break callbacks are
 * read from the probes' shared journal, and expected loads come from mass times 9.81.
 */
#include "platform/physics/joint_2d.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/engine/lifecycle.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/rigidbody_2d.h"
#include "tests/platform/physics/physics_test_support.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// Gives the probe a type name, so that the JSON scenes below can put it on an object like any
// other component.
TF_REGISTER(testing::PhysicsProbe, "TestPhysicsProbe") { type.Base<Behaviour>(); }

class JointTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Lines from an earlier test would otherwise count as breaks in this one.
    testing::TakeJournal();
  }
  // A body of `mass` hanging from a hinge to the world at its centre, with a break force.
  HingeJoint2D* Hang(float mass, float breakForce) {
    // std::to_string writes plain decimals, so even 1e9f becomes 1000000000.000000, which JSON
    // reads as a number.
    std::string json = R"({"objects": [{"id": "bob", "name": "Bob", "position": [0, 2, 0], "components": [
        {"type": "Rigidbody2D", "mass": )" + std::to_string(mass) + R"(},
        {"type": "CircleCollider2D", "radius": 0.25},
        {"type": "HingeJoint2D", "breakForce": )" + std::to_string(breakForce) + R"(},
        {"type": "TestPhysicsProbe"}]}]})";
    auto roots = testing::BuildContent(json);
    // Null when the content gave no object, so a caller checks the result before using it.
    return roots.empty() ? nullptr : roots[0]->GetComponent<HingeJoint2D>();
  }
};

TEST_F(JointTest, HingeHoldingAHangingMassReadsMinusMassTimesGravity) {
  for (float mass : {0.5f, 2.0f, 7.5f}) {
    SCOPED_TRACE(mass);
    // The threshold is far above any of these weights, so the hinge holds throughout.
    HingeJoint2D* hinge = Hang(mass, 1e9f);
    ASSERT_NE(hinge, nullptr);
    Frames(30);
    EXPECT_NEAR(hinge->reactionForce().x, 0, 1e-3);
    // The sign is that of the load on the hinge, not of the support it gives: a mass of 2 reads
    // about -19.62. The tolerance is one percent of the weight.
    EXPECT_NEAR(hinge->reactionForce().y, -mass * 9.81f, mass * 9.81f * 0.01f);
    EXPECT_NEAR(hinge->reactionTorque(), 0, 1e-3);
    Destroy(&hinge->gameObject());
    Frames(1);
  }
}

TEST_F(JointTest, BreaksAboveItsThresholdWithExactlyOneCallbackAndNotBelow) {
  struct Case {
    float breakForce;
    bool breaks;
  };
  const float weight = 2.0f * 9.81f;
  // The weight is 19.62, so the thresholds are about 19.03 and 20.21. The hanging load lies just
  // above the first and just below the second.
  for (Case c : {Case{weight * 0.97f, true}, Case{weight * 1.03f, false}}) {
    SCOPED_TRACE(c.breakForce);
    HingeJoint2D* hinge = Hang(2.0f, c.breakForce);
    ASSERT_NE(hinge, nullptr);
    // Breaking destroys the joint, so `hinge` must not be used after the frames below; the Ref can
    // still be asked.
    Ref<HingeJoint2D> ref(hinge);
    Ref<GameObject> bob(&hinge->gameObject());
    float startY = bob->transform().position().y;
    Frames(60);
    auto journal = testing::TakeJournal();
    if (c.breaks) {
      EXPECT_EQ(journal, std::vector<std::string>{"Bob.JointBreak"});
      EXPECT_FALSE(ref) << "a broken joint is destroyed";
      // Sixty frames are about a second, enough for a free fall of several units.
      EXPECT_LT(bob->transform().position().y, startY - 1) << "the body falls once the hinge is gone";
    } else {
      EXPECT_TRUE(journal.empty());
      EXPECT_TRUE(ref && ref->IsInWorld());
      EXPECT_NEAR(bob->transform().position().y, startY, 0.01);
    }
    Destroy(bob.get());
    Frames(1);
  }
}

// Reactions are read from Box2D when asked, so they must be what the last step left however
// seldom they are read, and must outlive the Box2D joint they came from.
TEST_F(JointTest, ReactionIsTheLastStepsWhenReadLateAndOutlivesItsBox2DJoint) {
  // The anchor is one unit to the left of the bob, which puts the pivot at (0, 2), where the post
  // stands. The bob starts level with it and swings down.
  auto roots = testing::BuildContent(R"({"objects": [
    {"id": "bob", "name": "Bob", "position": [1, 2, 0], "components": [
      {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2},
      {"type": "HingeJoint2D", "anchor": [-1, 0]}]},
    {"id": "post", "name": "Post", "position": [0, 2, 0], "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]}]})");
  ASSERT_EQ(roots.size(), 2u);
  auto* hinge = roots[0]->GetComponent<HingeJoint2D>();
  // Box2D keeps the impulse of a step and needs the inverse step length to give a force. The joint
  // is fetched on each call because the hinge gets a new one when its connected body changes.
  auto boxReaction = [&] {
    b2Vec2 f = hinge->joint()->GetReactionForce(1 / Time::fixedDeltaTime());
    return Vector2{f.x, f.y};
  };
  // A swinging bob: the pull changes every step.
  for (int frame = 1; frame <= 40; ++frame) {
    Frames(1);
    // Reading only at frames 7, 14, 21, 28 and 35 leaves steps in between that nobody asks about.
    // A value kept from the previous read would differ here.
    if (frame % 7 != 0) continue;
    SCOPED_TRACE(frame);
    EXPECT_EQ(hinge->reactionForce(), boxReaction());
    EXPECT_EQ(hinge->reactionTorque(), hinge->joint()->GetReactionTorque(1 / Time::fixedDeltaTime()));
  }
  Frames(1);
  const Vector2 swinging = hinge->reactionForce();
  // A reaction near zero would make the comparisons below pass without showing anything.
  ASSERT_GT(swinging.Magnitude(), 1.0f);

  // This makes a new Box2D joint at once, and the new one has no impulse yet. The hinge must keep
  // the old one's last reaction across the change.
  hinge->SetConnectedBody(roots[1]->GetComponent<Rigidbody2D>());
  EXPECT_EQ(hinge->reactionForce(), swinging) << "a joint made again has no reaction before its first step";
  Frames(3);
  const Vector2 onThePost = hinge->reactionForce();
  EXPECT_EQ(onThePost, boxReaction());
  // Shows that the value kept over the change was replaced once the new joint had been through a
  // step.
  EXPECT_NE(onThePost, swinging);

  // Immediate, with no frame in between, so the reaction can only be the one saved when Box2D
  // destroyed the joint along with its body.
  Lifecycle::DestroyImmediate(*roots[1]);
  EXPECT_FALSE(hinge->IsInWorld()) << "Box2D took the joint with the post's body";
  EXPECT_EQ(hinge->reactionForce(), onThePost);

  // Waiting steps for a body that is not in the world, then made between two steps.
  GameObject* shelf = GameObject::Create("Shelf");
  shelf->AddComponent<Rigidbody2D>();
  // An inactive object's body is not in the world, so the hinge has nothing to attach to and
  // waits.
  shelf->SetActive(false);
  hinge->SetConnectedBody(shelf->GetComponent<Rigidbody2D>());
  Frames(3);
  ASSERT_FALSE(hinge->IsInWorld());
  // Null means the world itself, which is always there, so the joint is made in this call. No step
  // has run since, and the reaction is still the last real one.
  hinge->SetConnectedBody(nullptr);
  ASSERT_TRUE(hinge->IsInWorld());
  EXPECT_EQ(hinge->reactionForce(), onThePost);
}

// Joints that cannot break are passed over after a step; a threshold given later by code counts
// from the next step on.
TEST_F(JointTest, BreakForceGivenByCodeAfterCreationBreaksAtTheNextStep) {
  auto roots = testing::BuildContent(R"({"objects": [{"id": "bob", "name": "Bob", "position": [0, 2, 0], "components": [
      {"type": "Rigidbody2D", "mass": 2}, {"type": "CircleCollider2D", "radius": 0.25},
      {"type": "HingeJoint2D"}, {"type": "TestPhysicsProbe"}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  Ref<HingeJoint2D> hinge(roots[0]->GetComponent<HingeJoint2D>());
  Frames(20);
  EXPECT_TRUE(testing::TakeJournal().empty());
  ASSERT_TRUE(hinge && hinge->IsInWorld());
  // Half of the weight of 19.62 that the hinge already carries, so the load is over the threshold
  // as soon as it is looked at.
  hinge->breakForce = 2.0f * 9.81f * 0.5f;
  Frames(2);
  EXPECT_EQ(testing::TakeJournal(), std::vector<std::string>{"Bob.JointBreak"});
  EXPECT_FALSE(hinge);
}

TEST_F(JointTest, DisabledHingeLetsGoAndReEnabledHingeHoldsAgain) {
  HingeJoint2D* hinge = Hang(1.0f, 1e9f);
  Transform& t = hinge->transform();
  hinge->SetEnabled(false);
  // Twelve frames are about 0.2 s, a fall of roughly 0.2 units from y = 2.
  Frames(12);
  float fallen = t.position().y;
  EXPECT_LT(fallen, 1.9f);
  // A hinge switched off reads zero, unlike one that lost its Box2D joint while enabled, which
  // keeps its last reaction.
  EXPECT_EQ(hinge->reactionForce(), Vector2{});
  hinge->SetEnabled(true);
  Frames(30);
  EXPECT_NEAR(t.position().y, fallen, 0.05) << "the hinge is re-made where the body now is";
  // The weight of a mass of 1 is 9.81, so the hinge is carrying the bob again and not merely
  // present.
  EXPECT_LT(hinge->reactionForce().y, -9.0f);
}

TEST_F(JointTest, SpringPullsConnectedBodyTowardItsRestDistance) {
  // The handle is kinematic, so only the box moves. It names a body that comes later in the
  // content, which the spring has to wait for. A damping ratio of 1 lets the gap settle without
  // swinging past.
  auto roots = testing::BuildContent(R"({"objects": [
    {"id": "handle", "name": "Handle", "position": [0, 0, 0], "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic"},
      {"type": "SpringJoint2D", "connectedBody": "#box/Rigidbody2D", "autoConfigureDistance": false, "autoConfigureConnectedAnchor": false,
       "distance": 0.5, "frequency": 3, "dampingRatio": 1}]},
    {"id": "box", "name": "Box", "position": [3, 0, 0], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]})");
  ASSERT_EQ(roots.size(), 2u);
  auto* spring = roots[0]->GetComponent<SpringJoint2D>();
  Frames(2);
  ASSERT_TRUE(spring->IsInWorld()) << "made at the first step, once the later object's body exists";
  // Three seconds are nine periods at a frequency of 3, ample time to close the gap from 3 to 0.5.
  RunFor(3);
  float gap = Vector2::Distance(Vector2(roots[0]->transform().position()), Vector2(roots[1]->transform().position()));
  EXPECT_NEAR(gap, 0.5f, 0.05f);

  spring->SetConnectedBody(nullptr);
  Frames(2);
  EXPECT_TRUE(spring->IsInWorld()) << "without a connected body the spring joins the world";
}

// Box2D's spring stiffness is in newtons per metre, so it depends on the masses the spring moves.
// Starting 3 units from a rest length of 0.5 with no damping, the gap closes in a quarter
// period, 1 / (4 f), whatever the masses, as long as the stiffness follows the change.
TEST_F(JointTest, SpringKeepsItsFrequencyWhenBodiesChangeAfterCreation) {
  struct Case {
    const char* what;
    const char* handleType;
    const char* bobType;
    const char* connected;
    std::function<void(Rigidbody2D& handle, Rigidbody2D& bob, SpringJoint2D& spring)> change;
  };
  // Each change alters the mass the spring has to move. If the stiffness stayed as it was for the
  // lighter bob, four times the mass would double the period, and the gap would close after 1 s
  // instead of 0.5 s.
  const Case cases[] = {
      {"own body made dynamic", "Kinematic", "Kinematic", "bob",
       [](Rigidbody2D& handle, Rigidbody2D&, SpringJoint2D&) { handle.SetBodyType(RigidbodyType2D::Dynamic); }},
      {"connected body made dynamic", "Kinematic", "Kinematic", "bob",
       [](Rigidbody2D&, Rigidbody2D& bob, SpringJoint2D&) { bob.SetBodyType(RigidbodyType2D::Dynamic); }},
      {"connected body four times heavier", "Kinematic", "Dynamic", "bob",
       [](Rigidbody2D&, Rigidbody2D& bob, SpringJoint2D&) { bob.SetMass(4); }},
      {"connected body replaced", "Kinematic", "Dynamic", "post",
       [](Rigidbody2D&, Rigidbody2D& bob, SpringJoint2D& spring) { spring.SetConnectedBody(&bob); }},
  };
  // At 0.5 swings a second a whole period is 2 s and a quarter of it 0.5 s.
  const float frequency = 0.5f, quarterPeriod = 1 / (4 * frequency);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto roots = testing::BuildContent(std::string(R"({"objects": [
      {"id": "handle", "name": "Handle", "components": [
        {"type": "Rigidbody2D", "bodyType": ")") + c.handleType + R"(", "gravityScale": 0},
        {"type": "SpringJoint2D", "connectedBody": "#)" + c.connected + R"(/Rigidbody2D", "autoConfigureDistance": false,
         "autoConfigureConnectedAnchor": false, "distance": 0.5, "frequency": 0.5}]},
      {"id": "bob", "name": "Bob", "position": [3, 0, 0], "components": [
        {"type": "Rigidbody2D", "bodyType": ")" + c.bobType + R"(", "gravityScale": 0},
        {"type": "CircleCollider2D", "radius": 0.2}]},
      {"id": "post", "name": "Post", "position": [-3, 0, 0], "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"}]}]})");
    ASSERT_EQ(roots.size(), 3u);
    auto* handle = roots[0]->GetComponent<Rigidbody2D>();
    auto* bob = roots[1]->GetComponent<Rigidbody2D>();
    auto* spring = roots[0]->GetComponent<SpringJoint2D>();
    // The spring must exist with its first stiffness before the change. These two frames hardly
    // move the bob even in the case where it is already pulled.
    Frames(2);
    ASSERT_TRUE(spring->IsInWorld());
    c.change(*handle, *bob, *spring);
    const double changedAt = Time::time();
    // Measured between the bodies. The loop below gives up after four quarter periods, 2 s, so a
    // spring that does not pull fails the check after it instead of running forever.
    auto gap = [&] { return Vector2::Distance(handle->position(), bob->position()); };
    while (gap() > 0.5f && Time::time() - changedAt < 4 * quarterPeriod) Frames(1);
    EXPECT_LE(gap(), 0.5f) << "the spring pulls";
    // The allowance of 0.06 s is a little under four frames, as the gap is looked at only once a
    // frame.
    EXPECT_NEAR(Time::time() - changedAt, quarterPeriod, 0.06) << "at the spring's own frequency";
    for (GameObject* root : roots) Destroy(root);
    Frames(1);
  }
}

TEST_F(JointTest, ImpossibleSetUpsAreContentErrorsNamingTheObject) {
  struct Case {
    const char* components;
    const char* problem;
  };
  // A rejected body leaves its colliders on the static ground; a rejected collider or joint
  // stays out of the world.
  const Case cases[] = {
      {R"({"type": "HingeJoint2D"})", "Thing: HingeJoint2D needs a Rigidbody2D on its object"},
      {R"({"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0, 1]})", "Thing: BoxCollider2D size must be positive"},
      {R"({"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0})", "Thing: CircleCollider2D radius must be positive"},
      {R"({"type": "Rigidbody2D"}, {"type": "PolygonCollider2D", "points": [[0,0],[1,1],[2,2]]})", "Thing: PolygonCollider2D has no area"},
      {R"({"type": "Rigidbody2D"}, {"type": "EdgeCollider2D", "points": [[0,0]]})", "Thing: EdgeCollider2D needs at least two points"},
      {R"({"type": "Rigidbody2D", "mass": -1}, {"type": "BoxCollider2D"})", "Thing: Rigidbody2D mass must be positive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    // Made before the content is built, so that errors raised while loading are counted too.
    LogCapture log;
    auto roots = testing::BuildContent(std::string(R"({"objects": [{"id": "t", "name": "Thing", "position": [0, 3, 0],
        "components": [)") + c.components + "]}]}");
    ASSERT_EQ(roots.size(), 1u);
    Frames(5);
    // The first count takes errors of any text and the second only the expected one. Together they
    // show that nothing else was reported and that five frames did not repeat it.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.Count(LogType::Error, c.problem), 1) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    Vector3 p = roots[0]->transform().position();
    // A shape without area or a negative mass must not turn the position into NaN or infinity.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    auto* body = roots[0]->GetComponent<Rigidbody2D>();
    // True only for the last case: the hinge's message also names Rigidbody2D, but not followed by
    // "mass".
    bool badBody = std::string(c.problem).find("Rigidbody2D mass") != std::string::npos;
    if (badBody) {
      EXPECT_FALSE(body->IsSimulated());
    }
    // With a rejected body the box is in the world and attached to no body. In the other cases the
    // collider itself was rejected, so it must be out.
    for (auto* collider : roots[0]->GetComponents<Collider2D>())
      EXPECT_EQ(collider->IsInWorld(), badBody && collider->attachedRigidbody() == nullptr);
    for (auto* joint : roots[0]->GetComponents<Joint2D>()) EXPECT_FALSE(joint->IsInWorld());
    Destroy(roots[0]);
    Frames(1);
  }
}

}  // namespace
}  // namespace tf
