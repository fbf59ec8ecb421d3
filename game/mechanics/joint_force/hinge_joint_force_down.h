#pragma once
// HingeJointForceDown: a tooth (or a cork, a nail) held by a hinge that comes out only when it
// is pulled hard enough in the right direction: down, or up with isUpForce. A sideways pull of
// any strength leaves it in. Breaking destroys the hinge and fires onBreakJointEvent, which
// level data wires to whatever wins the level.

#include "game/mechanics/joint_force/joint_force_reader.h"
#include "platform/engine/wired_event.h"

class HingeJointForceDown : public JointForceReader {
 public:
  /// Newtons: |F| must exceed it.
  float breakThreshold = 50;
  /// Newtons: F.y must be below it (above it with isUpForce).
  float downwardThreshold = -0.5f;
  bool isUpForce = false;
  tf::WiredEvent onBreakJointEvent;

  void Update() override;

 private:
  void BreakTooth();
};
