/*
 * Runs five visual effects on the engine's clock and checks what they leave on transforms, texture
 * offsets and line colours. A test builds its objects in code, fills in the effect's public
 * fields, advances the clock and then compares the result with the time that passed. Where the
 * effect moves steadily, the expected value comes from Time::time(), because RunFor need not land
 * exactly on the length asked for.
 */
#include <cmath>

#include "game/flow/arrows_offset.h"
#include "game/flow/rot_loop.h"
#include "game/flow/scale_up.h"
#include "game/flow/scroll_arrow_material.h"
#include "game/flow/to_and_fro_rotation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/engine_fixture.h"

namespace tf::testing {
namespace {

using UiEffectsTest = EngineTest;

float ScaleOf(const GameObject& o) { return o.transform().localScale().x; }

// Signed z angle in degrees, -180..180.
float ZAngle(const GameObject& o) {
  float z = o.transform().localEulerAngles().z;
  // Euler angles are read here as 0 to 360, so a swing to -20 comes back as 340, and 340 - 360
  // gives -20 again.
  return z > 180 ? z - 360 : z;
}

TEST_F(UiEffectsTest, ScaleUpPopsIn3sAfterTheLastActivation) {
  GameObject* panel = GameObject::Create("Panel");
  panel->AddComponent<ScaleUp>()->sclae = 2;
  Frames(1);
  EXPECT_EQ(ScaleOf(*panel), 0);
  RunFor(3.2);
  const float midway = ScaleOf(*panel);
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 2);

  // Hidden and shown again mid-way: from nothing again, and only 3 s after this activation.
  panel->SetActive(false);
  RunFor(1);
  panel->SetActive(true);
  EXPECT_EQ(ScaleOf(*panel), 0);
  // 2.9 s is just short of the delay; the next 0.7 s brings the total to 3.6 s, past the end of
  // the growth. A delay still counted from the first activation would already show a scale above
  // zero here.
  RunFor(2.9);
  EXPECT_EQ(ScaleOf(*panel), 0);
  RunFor(0.7);
  EXPECT_FLOAT_EQ(ScaleOf(*panel), 2);
  EXPECT_FLOAT_EQ(panel->transform().localScale().z, 2);
}

TEST_F(UiEffectsTest, ArrowsOffsetScrollsTheSharedMaterialDownAFifteenthPerSecond) {
  Material shared("arrows", nullptr);
  GameObject* arrows = GameObject::Create("Arrows");
  arrows->AddComponent<ArrowsOffset>()->sharedMat = &shared;
  auto* left = GameObject::Create("Left")->AddComponent<SpriteRenderer>();
  auto* right = GameObject::Create("Right")->AddComponent<SpriteRenderer>();
  left->sharedMaterial = right->sharedMaterial = &shared;
  Frames(1);
  const double start = Time::time();
  const float startY = shared.mainTextureOffset().y;
  RunFor(3);
  const double elapsed = Time::time() - start;
  // In 3 s the offset falls by about 3 / 15 = 0.2.
  EXPECT_NEAR(shared.mainTextureOffset().y - startY, -elapsed / 15, 1e-4);
  EXPECT_NEAR(elapsed, 3, 0.02);
  EXPECT_EQ(shared.mainTextureOffset().x, 0);
  EXPECT_EQ(left->activeMaterial()->mainTextureOffset(), right->activeMaterial()->mainTextureOffset());

  // Switched off for a while, it goes on from where it stopped.
  const float stoppedAt = shared.mainTextureOffset().y;
  arrows->SetActive(false);
  RunFor(1);
  EXPECT_EQ(shared.mainTextureOffset().y, stoppedAt);
  arrows->SetActive(true);
  Frames(1);
  EXPECT_LT(shared.mainTextureOffset().y, stoppedAt);
  // One frame scrolls by about 1 / 60 / 15 = 0.001. Had the second spent inactive been counted,
  // the jump would be near 0.067 and fail this bound.
  EXPECT_GT(shared.mainTextureOffset().y, stoppedAt - 0.01f);
}

TEST_F(UiEffectsTest, ScrollArrowMaterialScrollsOnlyItsOwnLine) {
  Material shared("arrow line", nullptr);
  auto* own = GameObject::Create("Own")->AddComponent<LineRenderer>();
  auto* other = GameObject::Create("Other")->AddComponent<LineRenderer>();
  own->sharedMaterial = other->sharedMaterial = &shared;
  own->gameObject().AddComponent<ScrollArrowMaterial>()->lineRenderer = own;
  RunFor(0.3);
  ASSERT_NE(own->activeMaterial(), &shared);
  // The offset follows absolute time, not time since the effect began: at 0.3 s it is 0.6, at 0.7
  // s it has wrapped to 0.4.
  const double expected = std::fmod(Time::time() * 2, 1.0);
  EXPECT_NEAR(own->activeMaterial()->mainTextureOffset().x, -expected, 1e-4);
  EXPECT_NE(own->activeMaterial()->mainTextureOffset().x, 0);
  EXPECT_EQ(other->activeMaterial(), &shared);
  EXPECT_EQ(shared.mainTextureOffset(), Vector2{});
  EXPECT_NEAR(own->endColor.g, 0.6f, 1e-3);
  EXPECT_NEAR(own->endColor.b, 1.0f, 1e-3);
  EXPECT_NEAR(own->endColor.a, 0.49f, 1e-2);
}

// Both rocking effects swing to their angle and back for ever.
TEST_F(UiEffectsTest, RockingRotationsSwingToTheirAngleAndBack) {
  GameObject* sign = GameObject::Create("Sign");
  auto* toAndFro = sign->AddComponent<ToAndFroRotation>();
  toAndFro->startVal = 30;
  toAndFro->movementDuration = 1;
  GameObject* bee = GameObject::Create("Bee");
  bee->AddComponent<RotLoop>()->ZRot = -20;
  Frames(1);
  // The sign moves steadily at 30 degrees a second, so at 1.5 s it is halfway back, at 15. The bee
  // needs 0.3 s each way: 0.6 s finds it back at 0, and 1.5 s ends its fifth swing, at -20.
  struct Step {
    double until;  // seconds since the first frame
    float sign, bee;
  };
  // The wobble's eased ends are checked within a frame's travel where they are steepest.
  const Step steps[] = {{0.3, 9, -20}, {0.6, 18, 0}, {0.9, 27, -20}, {1.5, 15, -20}, {2.1, 3, -20}, {2.4, 12, 0}};
  const double start = Time::time();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.until);
    // Runs just the time left until this step, so rounding to whole frames does not add up over
    // the steps.
    RunFor(s.until - (Time::time() - start));
    EXPECT_NEAR(ZAngle(*sign), s.sign, 1.0f);
    EXPECT_NEAR(ZAngle(*bee), s.bee, 2.5f);
  }
}

}  // namespace
}  // namespace tf::testing
