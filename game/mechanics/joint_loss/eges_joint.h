#pragma once
// EgesJoint: an egg shell held by a hinge; when the hinge goes the egg cracks with its own
// sound (or the shared joint-break sound when it has none) and tells the level.

#include "game/mechanics/joint_loss/joint_loss_watcher.h"
#include "platform/engine/wired_event.h"

namespace tf {
class AudioSource;
}

class EgesJoint : public JointLossWatcher {
 public:
  /// Fired after the crack sound when the loss is handled.
  tf::WiredEvent OnBreak;
  /// Optional; the shared joint-break sound plays instead when unset.
  tf::Ref<tf::AudioSource> eggCrackSound;

 protected:
  void OnJointLost() override;
};
