/*
 * Answers a lost hinge with the shared sound and then OnBreak, while the wobble runs only when
 * something calls it.
 */
#include "game/mechanics/joint_loss/break_joints.h"

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/tween/tween.h"

TF_REGISTER(BreakJoints) {
  type.Base<JointLossWatcher>()
      .Field("OnBreak", &BreakJoints::OnBreak)
      .Field("WaterMelon", &BreakJoints::WaterMelon)
      .Operation("MoveWaterMalen", &BreakJoints::MoveWaterMalen);
}

namespace {
constexpr float WobbleSeconds = 0.3f;
}

void BreakJoints::MoveWaterMalen() {
  if (!WaterMelon) return;
  tf::Tweens::Rotate(WaterMelon->transform(), {0, 0, -2}, WobbleSeconds);
  // Both tweens are created now, so the delay puts them in order: out from 0 to 0.3 s, back from
  // 0.3 to 0.6 s. Without it they would turn the same transform at once.
  tf::Tweens::Rotate(WaterMelon->transform(), {0, 0, 0}, WobbleSeconds).SetDelay(WobbleSeconds);
}

void BreakJoints::OnJointLost() {
  PlayJointBreakSound();
  OnBreak.Invoke();
}
