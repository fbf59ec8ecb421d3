/*
 * Answers a lost hinge with the shared sound and OnBreak; the swing of the two bones is separate
 * and starts only when MovefaceMask is called.
 */
#include "game/mechanics/joint_loss/fase_mask.h"

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/tween/tween.h"

TF_REGISTER(FaseMask) {
  type.Base<JointLossWatcher>()
      .Field("OnBreak", &FaseMask::OnBreak)
      .Field("bone", &FaseMask::bone)
      .Field("faceBone", &FaseMask::faceBone)
      .Operation("MovefaceMask", &FaseMask::MovefaceMask);
}

namespace {
constexpr float SwingSeconds = 0.3f;
}

void FaseMask::MovefaceMask() {
  if (bone) tf::Tweens::Rotate(bone->transform(), {0, -71, 0}, SwingSeconds);
  if (faceBone) {
    tf::Tweens::Rotate(faceBone->transform(), {0, 0, -80}, SwingSeconds);
    // Delayed by the length of the first turn, so faceBone reaches z -80 at 0.3 s and covers the
    // last 3 degrees by 0.6 s.
    tf::Tweens::Rotate(faceBone->transform(), {0, 3, -83}, SwingSeconds).SetDelay(SwingSeconds);
  }
}

void FaseMask::OnJointLost() {
  PlayJointBreakSound();
  OnBreak.Invoke();
}
