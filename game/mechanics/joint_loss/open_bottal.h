#pragma once
// OpenBottal: a cork held by a hinge that pops once it has been pulled further than diffValue
// from where it started; the level wires ShowParticles to show the fizz.

#include <vector>

#include "game/mechanics/joint_loss/joint_loss_watcher.h"
#include "platform/engine/math.h"
#include "platform/engine/wired_event.h"

namespace tf {
class GameObject;
}

class OpenBottal : public JointLossWatcher {
 public:
  /// World position when first enabled.
  tf::Vector3 initialPos;
  /// Fired after the joint-break sound when the loss is handled.
  tf::WiredEvent OnBreak;
  /// World units; the cork goes only when it is strictly further away than this.
  float diffValue = 1;
  /// Shown by ShowParticles.
  std::vector<tf::Ref<tf::GameObject>> Particles;

  /// Activates every object of Particles. Main thread.
  void ShowParticles();

 protected:
  void Arm() override;
  void BeforeLossCheck() override;
  void OnJointLost() override;
};
