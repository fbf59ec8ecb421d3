/*
 * Checks how a 2D body moves over simulated time: under frozen axes, by a one-step move, and below
 * a parent that moves or is swapped for another. The tests create objects, run a frame, then
 * change the body and compare its pose with the pose before the change. Body and transform are two
 * views of one place, and several tests read both to see which of them followed the other.
 */
#include "platform/physics/rigidbody_2d.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/physics/collider_2d.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

using C = RigidbodyConstraints2D;

// Counts fixed steps, so a test can run exactly one.
class StepCounter : public Behaviour {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class RigidbodyTest : public testing::EngineTest {
 protected:
  // A ball at the origin under gravity, thrown sideways and spinning.
  Rigidbody2D* ThrownBall() {
    // The ball has already lived through one frame when it is returned, so callers read its start
    // position afterwards instead of assuming the origin.
    GameObject* ball = GameObject::Create("Ball");
    auto* body = ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
    Frames(1);
    body->SetVelocity({3, 0});
    body->SetAngularVelocity(180);
    return body;
  }
};

TEST_F(RigidbodyTest, ConstraintsHoldTheirAxesAgainstGravityVelocityAndSpin) {
  struct Case {
    C constraints;
    bool xHeld, yHeld, rotationHeld;
  };
  // Covers each axis alone, both positions together, and all or nothing, so a flag that also held
  // a neighbouring axis would show up.
  for (Case c : {Case{C::None, false, false, false}, Case{C::FreezePositionX, true, false, false},
                 Case{C::FreezePositionY, false, true, false}, Case{C::FreezePosition, true, true, false},
                 Case{C::FreezeRotation, false, false, true}, Case{C::FreezeAll, true, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.constraints));
    Rigidbody2D* ball = ThrownBall();
    ball->SetConstraints(c.constraints);
    Vector3 start = ball->transform().position();
    RunFor(0.5);
    Vector3 p = ball->transform().position();
    // Free axes need clear motion: 3 units a second for half a second gives 1.5, above the limit
    // of 1, and a spin of 180 would reach 90 degrees if nothing slowed it, well above 30.
    if (c.xHeld) EXPECT_NEAR(p.x, start.x, 1e-4); else EXPECT_GT(p.x, start.x + 1);
    if (c.yHeld) EXPECT_NEAR(p.y, start.y, 1e-4); else EXPECT_LT(p.y, start.y - 0.5);
    if (c.rotationHeld) EXPECT_NEAR(ball->rotation(), 0, 1e-3); else EXPECT_GT(std::abs(ball->rotation()), 30);
    // The next ball starts at the same place, so this one is destroyed and a frame is run before
    // it is made.
    Destroy(&ball->gameObject());
    Frames(1);
  }
}

TEST_F(RigidbodyTest, FreezingMidFallHoldsTheBodyWhereItIsNow) {
  Rigidbody2D* ball = ThrownBall();
  RunFor(0.3);
  Vector2 atFreeze = ball->position();
  // The ball must have fallen a visible way first. Otherwise holding it at its present height
  // could not be told from putting it back at its starting height.
  ASSERT_LT(atFreeze.y, -0.2);
  ball->SetConstraints(C::FreezePositionY);
  RunFor(0.3);
  EXPECT_NEAR(ball->position().y, atFreeze.y, 1e-4);
  EXPECT_GT(ball->position().x, atFreeze.x + 0.5) << "the free axis keeps moving";
}

TEST_F(RigidbodyTest, MovePositionReachesTheTargetInOneStepAndKeepsTheBodysOwnVelocity) {
  GameObject* platform = GameObject::Create("Platform");
  auto* body = platform->AddComponent<Rigidbody2D>();
  body->bodyType = RigidbodyType2D::Kinematic;
  platform->AddComponent<BoxCollider2D>()->size = {2, 0.2f};
  auto* counter = platform->AddComponent<StepCounter>();
  Frames(1);
  body->SetVelocity({0, 1});
  body->MovePosition(body->position() + Vector2{1.5f, -0.5f});
  // Read after MovePosition on purpose: the call only sets a target, and the body stays put until
  // the next fixed step.
  Vector2 start = body->position();
  // After exactly one fixed step the move has landed and the body's own velocity is back.
  counter->steps = 0;
  while (counter->steps == 0) Frames(1);
  // A frame may hold no fixed step, hence the loop above, and this makes sure that the last frame
  // did not hold two. The upward velocity of 1 must not be added to the move, so y ends at start -
  // 0.5.
  ASSERT_EQ(counter->steps, 1);
  EXPECT_NEAR(body->position().x, start.x + 1.5f, 1e-3);
  EXPECT_NEAR(body->position().y, start.y - 0.5f, 1e-3);
  EXPECT_NEAR(body->velocity().x, 0, 1e-4);
  EXPECT_NEAR(body->velocity().y, 1, 1e-4);
  EXPECT_NEAR(platform->transform().position().x, start.x + 1.5f, 1e-3) << "the transform follows the body";
}

TEST_F(RigidbodyTest, BodyUnderAMovingBodyKeepsItsOwnPoseWhileItsParentCarriesItsTransform) {
  GameObject* cart = GameObject::Create("Cart");
  auto* cartBody = cart->AddComponent<Rigidbody2D>();
  cartBody->bodyType = RigidbodyType2D::Kinematic;
  GameObject* rider = GameObject::Create("Rider");
  rider->transform().SetParent(&cart->transform());
  rider->transform().SetLocalPosition({0, 1, 0});
  rider->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  Frames(1);
  cartBody->SetVelocity({2, 0});
  // Shorter than a body at rest takes to fall asleep, so the rider is still awake and unmoved.
  RunFor(0.3);
  // 2 units a second for 0.3 seconds gives 0.6. The tolerance leaves room for the number of fixed
  // steps that fit in that time.
  EXPECT_NEAR(cart->transform().position().x, 0.6f, 0.05f);
  EXPECT_NEAR(rider->transform().position().x, 0, 1e-4) << "the rider's own body stayed where it was";
  EXPECT_NEAR(rider->transform().position().y, 1, 1e-4);
}

TEST_F(RigidbodyTest, ReparentingUnderAnotherParentMovesTheBodyWhateverEitherParentsHistory) {
  // The move must be seen however often each parent was changed before: no pair of histories
  // may make the old chain and the new one look alike.
  for (int newParentMoves = 0; newParentMoves < 8; ++newParentMoves) {
    // The old parent is moved four times in each round, so the counts 0 to 7 for the new one cover
    // fewer, equally many and more changes.
    SCOPED_TRACE(newParentMoves);
    Transform& from = GameObject::Create("From")->transform();
    for (int i = 1; i <= 4; ++i) from.SetPosition({static_cast<float>(i), 0});
    Transform& to = GameObject::Create("To")->transform();
    for (int i = 1; i <= newParentMoves; ++i) to.SetPosition({0, 10.0f + i});
    GameObject* rider = GameObject::Create("Rider");
    // Passing false keeps the local position through a change of parent. The rider stands at 4 + 1
    // = 5 under the first parent, and its local (1, 0) is counted from the second one later.
    rider->transform().SetParent(&from, false);
    rider->transform().SetLocalPosition({1, 0, 0});
    auto* body = rider->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    Frames(1);
    ASSERT_NEAR(body->position().x, 5, 1e-4);

    rider->transform().SetParent(&to, false);
    Frames(1);
    // With three moves the new parent stands at y = 13 and the rider belongs at (1, 13). With none
    // it was never moved from the origin, so y is 0.
    Vector2 expected{1, newParentMoves ? 10.0f + newParentMoves : 0.0f};
    EXPECT_NEAR(body->position().x, expected.x, 1e-4);
    EXPECT_NEAR(body->position().y, expected.y, 1e-4);
    EXPECT_NEAR(rider->transform().position().x, expected.x, 1e-4) << "the body wrote its old place back";
    Lifecycle::DestroyImmediate(from.gameObject());
    Lifecycle::DestroyImmediate(to.gameObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace tf
