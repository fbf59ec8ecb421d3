/*
 * Turns the engine's joint-break callback into a haptic pulse followed by onComplete. The pulse is
 * also an operation of its own, next to one that hands a body over to the physics.
 */
#include "game/mechanics/joint_loss/break_hign_joint.h"

#include "game/flow/haptic_pulse.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(BreakHignJoint) {
  type.Base<tf::Behaviour>()
      .Field("onComplete", &BreakHignJoint::onComplete)
      .Operation("vibrateDevice", &BreakHignJoint::vibrateDevice)
      .Operation("changeRBToDynamic", &BreakHignJoint::changeRBToDynamic);
}

// The joint passed in is ignored, so the response is the same whichever joint of the object broke.
void BreakHignJoint::OnJointBreak2D(tf::Joint2D&) {
  vibrateDevice();
  onComplete.Invoke();
}

void BreakHignJoint::vibrateDevice() { HapticPulse::IfEnabled(&gameObject()); }

void BreakHignJoint::changeRBToDynamic(tf::GameObject* body) {
  // A null body and a body without a Rigidbody2D both give null here, so one check covers both.
  tf::Rigidbody2D* rigidbody = body ? body->GetComponent<tf::Rigidbody2D>() : nullptr;
  if (!rigidbody) {
    tf::Debug::LogError(gameObject().name() + ": BreakHignJoint.changeRBToDynamic needs an object with a Rigidbody2D");
    return;
  }
  rigidbody->SetBodyType(tf::RigidbodyType2D::Dynamic);
}
