/*
 * Frees the fly when its hinge is lost: the dragger, parent, animation and sound are dealt with in
 * the same step, and a sequence started last brings the win.
 */
#include "game/mechanics/joint_loss/fly_joint.h"

#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/animator.h"

TF_REGISTER(FlyJoint) { type.Base<JointLossWatcher>().Field("GampPlay", &FlyJoint::GampPlay); }

namespace {
constexpr float TakeOffSeconds = 1;
}

void FlyJoint::OnJointLost() {
  Mechanics::DeactivateDragger();
  if (GampPlay) transform().SetParent(&GampPlay->transform());
  tf::Animator* wings = GetComponent<tf::Animator>();
  // The object's own animator takes precedence over one on a child. With neither, the animation is
  // skipped and the win still follows after 1 s.
  if (!wings) wings = gameObject().GetComponentInChildren<tf::Animator>();
  if (wings) wings->SetBool("fly", true);
  PlayJointBreakSound();
  StartSequence(WinAfterTakeOff());
}

tf::Sequence FlyJoint::WinAfterTakeOff() {
  co_await tf::WaitSeconds(TakeOffSeconds);
  Mechanics::StartLevelComp(*this);
}
