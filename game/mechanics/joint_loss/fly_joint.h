#pragma once
// FlyJoint: a fly stuck by a hinge. When the hinge goes the fly is free: the drag handle goes
// down, the fly joins the play scene and flies off, and a second later the level is won.

#include "game/mechanics/joint_loss/joint_loss_watcher.h"
#include "platform/engine/sequence.h"

namespace tf {
class GameObject;
}

class FlyJoint : public JointLossWatcher {
 public:
  /// The play scene object the freed fly is moved under (world position kept).
  tf::Ref<tf::GameObject> GampPlay;

 protected:
  void OnJointLost() override;

 private:
  tf::Sequence WinAfterTakeOff();
};
