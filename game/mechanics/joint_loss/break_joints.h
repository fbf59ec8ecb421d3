#pragma once
// BreakJoints: notices that the hinge of its object has gone (the physics broke it or something
// removed it) and tells the level. MoveWaterMalen is a small wobble that levels wire to it.

#include "game/mechanics/joint_loss/joint_loss_watcher.h"
#include "platform/engine/wired_event.h"

namespace tf {
class GameObject;
}

class BreakJoints : public JointLossWatcher {
 public:
  /// Fired after the joint-break sound when the loss is handled.
  tf::WiredEvent OnBreak;
  /// Wobbled by MoveWaterMalen.
  tf::Ref<tf::GameObject> WaterMelon;

  /// Rotates WaterMelon to z -2 degrees over 0.3 s, then back to 0 over the next 0.3 s. Main thread.
  void MoveWaterMalen();

 protected:
  void OnJointLost() override;
};
