#pragma once
// waterTankCap: the cap of a water tank, held by a hinge. When the cap comes off the water
// pours out and shrinks in the tank, the thirsty boy leans under the stream, and the ending
// swaps him for the happy boy before the level is won.

#include "game/mechanics/joint_loss/joint_loss_watcher.h"
#include "platform/engine/sequence.h"
#include "platform/engine/wired_event.h"

namespace tf {
class GameObject;
}

class waterTankCap : public JointLossWatcher {
 public:
  /// The water's full width in the tank and its width once drained; only their ratio counts.
  float originalWidth = 5.89f;
  float targetWidth = 0.38f;
  /// The water inside the tank, scaled down in x over 4 s.
  tf::Ref<tf::GameObject> water;
  /// The thirsty boy; his parent's animator stops in the ending.
  tf::Ref<tf::GameObject> Boy;
  tf::Ref<tf::GameObject> WinBoy;
  /// The stream pouring from the tank, shown while it drains.
  tf::Ref<tf::GameObject> WaterEffect;
  /// The boy's thought bubble, hidden when the water comes.
  tf::Ref<tf::GameObject> boyBuble;
  /// The bubble hidden when the happy boy appears.
  tf::Ref<tf::GameObject> WaterBuble;
  /// Fired when the ending has started.
  tf::WiredEvent OnBreak;

 protected:
  void OnJointLost() override;

 private:
  tf::Sequence Ending();
};
