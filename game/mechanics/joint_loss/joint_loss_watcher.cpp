/*
 * Holds the watch loop its subclasses plug into. The first OnEnable looks up the hinge and calls
 * Arm; each FixedUpdate then calls BeforeLossCheck and tests the remembered reference. A subclass
 * may remove the hinge in BeforeLossCheck, and the loss comes back to it through OnJointLost on a
 * later step.
 */
#include "game/mechanics/joint_loss/joint_loss_watcher.h"

#include <string>

#include "game/flow/main_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/joint_2d.h"

TF_REGISTER(JointLossWatcher) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &JointLossWatcher::onetime)
      .Check([](const JointLossWatcher& watcher) {
        if (watcher.GetComponent<tf::HingeJoint2D>()) return std::string();
        return "expected a HingeJoint2D on the object for " + std::string(watcher.TypeName()) + " to watch, found none";
      });
}

void JointLossWatcher::OnEnable() {
  // Enabling again must not look up a new hinge or let Arm record a new start position.
  if (armed_) return;
  armed_ = true;
  hingeJoint = GetComponent<tf::HingeJoint2D>();
  watching_ = hingeJoint != nullptr;
  Arm();
}

void JointLossWatcher::FixedUpdate() {
  // Called even after the loss was handled, so overrides must cope with a missing hinge.
  BeforeLossCheck();
  if (!watching_ || !onetime || hingeJoint) return;
  // Cleared before the reaction, so whatever OnJointLost sets off already sees the loss as
  // handled.
  onetime = false;
  OnJointLost();
}

void JointLossWatcher::DestroyOwnJoint() {
  if (auto* joint = GetComponent<tf::HingeJoint2D>()) tf::Destroy(joint);
}

void JointLossWatcher::PlayJointBreakSound() {
  if (_MainController::instance && _MainController::instance->JointBreakSound)
    _MainController::instance->JointBreakSound->Play();
}
