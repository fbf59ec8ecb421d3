/*
 * Checks the tweens that move, scale, rotate, jump or send a Transform along a path. A test builds
 * objects through the fixture, starts tweens, steps the engine with Frames and compares the
 * transform with a value worked out for that moment. Sixty frames make one second, so Frames(30)
 * is half-way through a 1 s tween. Because the fixture makes Linear the default ease, half the
 * time also means half the way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// Tolerance bounds the straight-line distance between the two points, not the error of each axis.
MATCHER_P2(Near3, expected, tolerance, "") {
  return Vector3::Distance(arg, expected) <= tolerance;
}

[[maybe_unused]] std::ostream& operator<<(std::ostream& os, Vector3 v) { return os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

class TransformTweensTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Must be set before a test starts its tweens. Under the usual default, OutQuad, a tween would
    // be three quarters of the way at half time and the expected midpoints would not hold.
    Tweens::SetDefaultEase(Ease::Linear);  // positions at known times are easiest read linearly
  }
  Transform& Make(Vector3 at = {}) {
    Transform& t = GameObject::Create("thing")->transform();
    t.SetPosition(at);
    return t;
  }
  // Folds the angle into a signed half turn, so a stored 315 reads as -45.
  static float AngleZ(const Transform& t) { return DeltaAngle(0, t.localEulerAngles().z); }
};

TEST_F(TransformTweensTest, WorldAndLocalMovesUnderAParent) {
  Transform& parent = Make({10, 0, 0});
  Transform& world = Make();
  Transform& local = Make();
  // With false the child keeps its local position, so both children start at local zero, which is
  // (10, 0, 0) in the world. The world move then passes (5, 2, 0) half-way, while the local one
  // keeps the parent's x of 10.
  world.SetParent(&parent, false);
  local.SetParent(&parent, false);
  Tweens::Move(world, {0, 4, 0}, 1);
  Tweens::LocalMove(local, {0, 4, 0}, 1);
  Frames(30);
  EXPECT_THAT(world.position(), Near3(Vector3(5, 2, 0), 1e-4f));
  EXPECT_THAT(local.position(), Near3(Vector3(10, 2, 0), 1e-4f));
  Frames(30);
  EXPECT_THAT(world.position(), Near3(Vector3(0, 4, 0), 1e-4f));
  EXPECT_THAT(local.position(), Near3(Vector3(10, 4, 0), 1e-4f));
}

TEST_F(TransformTweensTest, SingleAxisMovesAndScalesComposeWithEachOther) {
  Transform& t = Make({1, 2, 3});
  Tweens::MoveX(t, 5, 1);
  Tweens::MoveY(t, -2, 0.5f);
  Tweens::ScaleX(t, 3, 1);
  Tweens::ScaleZ(t, 0, 1);
  Frames(30);
  EXPECT_THAT(t.position(), Near3(Vector3(3, -2, 3), 1e-4f));
  EXPECT_THAT(t.localScale(), Near3(Vector3(2, 1, 0.5f), 1e-4f));
  Frames(30);
  EXPECT_THAT(t.position(), Near3(Vector3(5, -2, 3), 1e-4f));
  // Starts from the uneven scale (3, 1, 0) left by the axis tweens, yet must bring all three axes
  // to 0.6.
  Tweens::Scale(t, 0.6f, 0.5f);
  Frames(30);
  EXPECT_THAT(t.localScale(), Near3(Vector3(0.6f, 0.6f, 0.6f), 1e-5f));
}

struct RotateCase {
  RotateMode mode;
  float from, to;
  float atHalf;  // z in (-180, 180] half-way
  float atEnd;
};

TEST_F(TransformTweensTest, RotationsTakeTheShortestWayOrEveryDegree) {
  // Shortest from 10 to -100 turns by -110, so half-way it stands at 10 - 55 = -45. Beyond360
  // interpolates the plain numbers: 0 to 360 passes 180 and ends at an orientation equal to 0.
  const RotateCase cases[] = {
      {RotateMode::Shortest, 350, 10, 0, 10},
      {RotateMode::Shortest, 0, 360, 0, 0},  // same orientation: no turn
      {RotateMode::Shortest, 10, -100, -45, -100},
      {RotateMode::Beyond360, 0, 360, 180, 0},
      {RotateMode::Beyond360, 350, 10, 180, 10},  // from 350 down through 180 to 10
  };
  for (const RotateCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    Transform& t = Make();
    t.SetLocalEulerAngles({0, 0, c.from});
    Tweens::LocalRotate(t, {0, 0, c.to}, 1, c.mode);
    Frames(30);
    // Comparing through DeltaAngle treats 180 and -180 as the same angle, which a plain difference
    // would report as 360 apart.
    EXPECT_NEAR(DeltaAngle(c.atHalf, AngleZ(t)), 0, 1e-2);
    Frames(30);
    EXPECT_NEAR(DeltaAngle(c.atEnd, AngleZ(t)), 0, 1e-2);
  }
}

TEST_F(TransformTweensTest, WorldRotationIgnoresTheParentsTurn) {
  Transform& parent = Make();
  parent.SetEulerAngles({0, 0, 30});
  Transform& t = Make();
  t.SetParent(&parent, false);
  Tweens::Rotate(t, {0, 0, 90}, 0.5f);
  Frames(30);
  EXPECT_NEAR(DeltaAngle(90, t.eulerAngles().z), 0, 1e-2);
  // The parent contributes 30 of the 90 degrees, so the local angle must be 60.
  EXPECT_NEAR(DeltaAngle(60, t.localEulerAngles().z), 0, 1e-2);
}

TEST_F(TransformTweensTest, LinearPathMovesAtConstantSpeedAndFacesItsWayInTopDown2D) {
  // 3 units along x, then 4 along y, over 7 s: one unit per second.
  Transform& hand = Make({0, 0, -6});
  PathOptions options{PathType::Linear, PathMode::TopDown2D, 10, true};
  bool done = false;
  // The waypoints leave out the start: the path begins at the hand's current position. Checks fall
  // at 1.5 s, on the x leg, then at 5 s, 2 units up the y leg, and at the 7 s end.
  Tweens::Path(hand, {{3, 0, -6}, {3, 4, -6}}, 7, options).OnComplete([&] { done = true; });
  Frames(90);
  EXPECT_THAT(hand.position(), Near3(Vector3(1.5f, 0, -6), 1e-3f));
  EXPECT_NEAR(AngleZ(hand), 0, 1e-2);
  Frames(210);
  EXPECT_THAT(hand.position(), Near3(Vector3(3, 2, -6), 1e-3f));
  EXPECT_NEAR(AngleZ(hand), 90, 1e-2);
  Frames(120);
  EXPECT_TRUE(done);
  EXPECT_THAT(hand.position(), Near3(Vector3(3, 4, -6), 1e-5f));
}

TEST_F(TransformTweensTest, PathWithoutOrientationLeavesRotationAlone) {
  Transform& t = Make();
  t.SetEulerAngles({0, 0, 20});
  Tweens::LocalPath(t, {{0, 5, 0}}, 1, {PathType::Linear, PathMode::TopDown2D, 10, false});
  Frames(30);
  EXPECT_THAT(t.localPosition(), Near3(Vector3(0, 2.5f, 0), 1e-4f));
  // Travel is along +y, so an oriented path would have turned the object to 90.
  EXPECT_NEAR(AngleZ(t), 20, 1e-2);
}

TEST_F(TransformTweensTest, CurvedPathPassesThroughItsWaypoints) {
  Transform& t = Make();
  Tweens::Path(t, {{2, 2, 0}, {4, 0, 0}}, 1, {PathType::CatmullRom, PathMode::Full3D, 20, false});
  float closest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    closest = std::min(closest, Vector3::Distance(t.position(), {2, 2, 0}));
    highest = std::max(highest, t.position().y);
  }
  // The straight legs alone total about 5.66 units, or 0.094 per frame on average, so no sampled
  // frame need hit the waypoint exactly.
  EXPECT_LT(closest, 0.1f);
  EXPECT_LT(highest, 2.3f) << "a Catmull-Rom curve does not bulge far past its waypoints";
  EXPECT_THAT(t.position(), Near3(Vector3(4, 0, 0), 1e-5f));
}

struct JumpCase {
  int jumps;
  float power;
  int frames;  // of a 1 s jump from the origin to (4, 0, 0)
  Vector3 expected;
};

TEST_F(TransformTweensTest, JumpsHopAboveTheLineAtKnownTimes) {
  // Each hop is a parabola: 15 of 60 frames into one jump of power 3 gives 4 * 0.25 * 0.75 * 3 =
  // 2.25. With two jumps the same frame is the top of the first hop, and frame 30 is the landing
  // between them. Zero jumps behaves as one.
  const JumpCase cases[] = {
      {1, 3, 30, {2, 3, 0}},   {1, 3, 15, {1, 2.25f, 0}}, {2, 3, 15, {1, 3, 0}},
      {2, 3, 30, {2, 0, 0}},   {0, 1, 30, {2, 1, 0}},     {1, 3, 60, {4, 0, 0}},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.jumps << " jumps, " << c.frames << " frames");
    Transform& t = Make();
    Tween jump = Tweens::Jump(t, {4, 0, 0}, c.power, c.jumps, 1);
    Frames(c.frames);
    EXPECT_THAT(t.position(), Near3(c.expected, 1e-3f));
    jump.Kill();
  }
}

TEST_F(TransformTweensTest, LocalJumpLandsOnTheLocalPoint) {
  Transform& parent = Make({0, 5, 0});
  Transform& bee = Make();
  bee.SetParent(&parent, false);
  Tweens::LocalJump(bee, {1, -1, 0}, 1, 1, 0.5f).SetEase(Ease::OutQuad);
  Frames(30);
  EXPECT_THAT(bee.position(), Near3(Vector3(1, 4, 0), 1e-5f));
}

}  // namespace
}  // namespace tf
