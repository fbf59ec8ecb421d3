#pragma once
// TakeArrowOut: the arrow is out (the level wires the arrow's loss to arrowIsOutFlowBlood):
// its remaining joints go, the wound bleeds, and the level is won once the last drop shows.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class AudioSource;
class GameObject;
}  // namespace tf

class TakeArrowOut : public tf::Behaviour {
 public:
  tf::Ref<tf::GameObject> blood;
  /// Deactivated when the arrow is out.
  std::vector<tf::Ref<tf::GameObject>> arrowJoints;
  std::vector<tf::Ref<tf::GameObject>> allBloodParticles;
  tf::Ref<tf::AudioSource> bloodOutSound;

  /// Deactivates arrowJoints and starts the bleeding that wins. Does nothing while the
  /// behaviour is disabled. Main thread.
  void arrowIsOutFlowBlood();
  /// The completion hand-off. Main thread.
  void CallLevelComplete();

 private:
  tf::Sequence BleedThenWin();
};
