#pragma once
// FaseMask: a face mask held by a hinge; when the hinge goes it tells the level.
// MovefaceMask swings the mask's bones away, for levels that wire it.

#include "game/mechanics/joint_loss/joint_loss_watcher.h"
#include "platform/engine/wired_event.h"

namespace tf {
class GameObject;
}

class FaseMask : public JointLossWatcher {
 public:
  /// Fired after the joint-break sound when the loss is handled.
  tf::WiredEvent OnBreak;
  /// Turned to Euler (0, -71, 0) by MovefaceMask.
  tf::Ref<tf::GameObject> bone;
  /// Turned to (0, 0, -80), then to (0, 3, -83), by MovefaceMask.
  tf::Ref<tf::GameObject> faceBone;

  /// Rotates bone over 0.3 s, and faceBone over 0.3 s and again 0.3 s later over 0.3 s. Main thread.
  void MovefaceMask();

 protected:
  void OnJointLost() override;
};
