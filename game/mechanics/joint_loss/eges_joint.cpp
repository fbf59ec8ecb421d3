/*
 * Answers a lost hinge with exactly one sound request, the egg's own or else the shared one, and
 * then fires OnBreak.
 */
#include "game/mechanics/joint_loss/eges_joint.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(EgesJoint) {
  type.Base<JointLossWatcher>()
      .Field("OnBreak", &EgesJoint::OnBreak)
      .Field("eggCrackSound", &EgesJoint::eggCrackSound);
}

void EgesJoint::OnJointLost() {
  if (eggCrackSound)
    eggCrackSound->Play();
  else
    PlayJointBreakSound();
  OnBreak.Invoke();
}
