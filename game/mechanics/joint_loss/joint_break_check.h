#pragma once
// JointBreakCheck: a part held by a hinge that comes off once it has been pulled further than
// DiffValue from where it started. Every physics step it logs how far it has moved.

#include "game/mechanics/joint_loss/joint_loss_watcher.h"
#include "platform/engine/math.h"
#include "platform/engine/wired_event.h"

class JointBreakCheck : public JointLossWatcher {
 public:
  /// World position when first enabled.
  tf::Vector3 initialPos;
  /// Fired after the joint-break sound when the loss is handled.
  tf::WiredEvent OnBreak;
  /// World units; the joint goes only when the part is strictly further away than this.
  float DiffValue = 1;

 protected:
  void Arm() override;
  void BeforeLossCheck() override;
  void OnJointLost() override;
};
