/*
 * Runs what follows the loss of the cap's joint. OnJointLost starts several overlapping tweens and
 * then the Ending sequence, which swaps the boys on its own timer. Ending does not wait for the
 * tweens: its pauses add up to 3.3 s, while the water takes 4 s to shrink. Object references are
 * tested before use, so an unset one skips only its own step.
 */
#include "game/mechanics/joint_loss/water_tank_cap.h"

#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/animator.h"
#include "platform/tween/tween.h"

TF_REGISTER(waterTankCap) {
  type.Base<JointLossWatcher>()
      .Field("originalWidth", &waterTankCap::originalWidth)
      .Field("targetWidth", &waterTankCap::targetWidth)
      .Field("water", &waterTankCap::water)
      .Field("Boy", &waterTankCap::Boy)
      .Field("WinBoy", &waterTankCap::WinBoy)
      .Field("WaterEffect", &waterTankCap::WaterEffect)
      .Field("boyBuble", &waterTankCap::boyBuble)
      .Field("WaterBuble", &waterTankCap::WaterBuble)
      .Field("OnBreak", &waterTankCap::OnBreak);
}

namespace {
constexpr float DrainSeconds = 4;
constexpr float BoyLeanY = -1.7f;
constexpr float BoyLeanSeconds = 2;
constexpr float BoyTiltDegrees = 25;
constexpr float BoyTiltSeconds = 1.5f;
}  // namespace

void waterTankCap::OnJointLost() {
  PlayJointBreakSound();
  Mechanics::DeactivateDragger();
  if (WaterEffect) WaterEffect->SetActive(true);
  if (boyBuble) boyBuble->SetActive(false);
  if (water && originalWidth > 0) {  // a zero width would scale the water to infinity
    tf::Vector3 scale = water->transform().localScale();
    // With the default widths the ratio is 0.38 / 5.89, about 0.065, so water at an x scale of 1
    // ends near 0.065; y and z keep their values.
    scale.x *= targetWidth / originalWidth;
    tf::Tweens::Scale(water->transform(), scale, DrainSeconds);
  }
  if (Boy) {
    tf::Transform& boy = Boy->transform();
    tf::Tweens::LocalMoveY(boy, BoyLeanY, BoyLeanSeconds);
    // Starting from the current angles keeps x and y as they are; only z gets a new value.
    tf::Vector3 tilt = boy.localEulerAngles();
    tilt.z = BoyTiltDegrees;
    tf::Tweens::LocalRotate(boy, tilt, BoyTiltSeconds);
  }
  StartSequence(Ending());
  OnBreak.Invoke();
}

tf::Sequence waterTankCap::Ending() {
  co_await tf::WaitSeconds(1.8f);
  // A boy at the top of the hierarchy has no parent, so that is tested before the animator is
  // looked up.
  if (Boy && Boy->transform().parent())
    if (auto* dance = Boy->transform().parent()->gameObject().GetComponent<tf::Animator>()) dance->SetEnabled(false);
  co_await tf::WaitSeconds(0.1f);
  // This comes 1.9 s after the joint was lost, just before the boy's 2 s lean would end.
  if (Boy) Boy->SetActive(false);
  if (WinBoy) WinBoy->SetActive(true);
  if (WaterBuble) WaterBuble->SetActive(false);
  if (WinBoy) tf::Tweens::LocalRotate(WinBoy->transform(), {0, 0, 0}, 1);
  co_await tf::WaitSeconds(0.7f);
  if (WaterEffect) WaterEffect->SetActive(false);
  co_await tf::WaitSeconds(0.7f);
  Mechanics::StartLevelComp(*this);
}
