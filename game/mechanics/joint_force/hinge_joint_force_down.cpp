/*
 * Watches a hinge each frame and breaks it when the pull has both the right direction and enough
 * strength.
 */
#include "game/mechanics/joint_force/hinge_joint_force_down.h"

#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/joint_2d.h"

TF_REGISTER(HingeJointForceDown) {
  type.Base<JointForceReader>()
      .Field("breakThreshold", &HingeJointForceDown::breakThreshold)
      .Field("downwardThreshold", &HingeJointForceDown::downwardThreshold)
      .Field("isUpForce", &HingeJointForceDown::isUpForce)
      .Field("onBreakJointEvent", &HingeJointForceDown::onBreakJointEvent);
}

void HingeJointForceDown::Update() {
  if (!ReadForce()) return;
  LogForce();
  // Direction comes from y alone, strength from the whole vector: by default (0, -60) breaks the
  // hinge and (60, 0) does not.
  const bool rightDirection = isUpForce ? reactionForce.y > downwardThreshold : reactionForce.y < downwardThreshold;
  if (rightDirection && ForceLength() > breakThreshold) BreakTooth();
}

void HingeJointForceDown::BreakTooth() {
  // Losing the joint also ends the polling, because ReadForce then returns false.
  tf::Destroy(joint.get());
  onBreakJointEvent.Invoke();
}
