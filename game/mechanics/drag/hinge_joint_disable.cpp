/*
 * A press disables the hinge and a release enables it, whatever its state was before, so a hinge
 * that starts disabled is on after the first release.
 */
#include "game/mechanics/drag/hinge_joint_disable.h"

#include "platform/engine/type_registry.h"
#include "platform/physics/joint_2d.h"

TF_REGISTER(HingeJointDisable) {
  type.Base<tf::Behaviour>().Field("hingeJoint2", &HingeJointDisable::hingeJoint2);
}

void HingeJointDisable::OnMouseDown() {
  if (hingeJoint2) hingeJoint2->SetEnabled(false);
}

void HingeJointDisable::OnMouseUp() {
  if (hingeJoint2) hingeJoint2->SetEnabled(true);
}
