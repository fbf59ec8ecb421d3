#pragma once
// SnakeTeethOut: counts the snake's pulled teeth (the level wires each tooth's loss to
// TeethOut). From the second tooth on the mouth bleeds, and the level is won once the last
// drop shows; the blood stays.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class AudioSource;
class GameObject;
}  // namespace tf

class SnakeTeethOut : public tf::Behaviour {
 public:
  std::vector<tf::Ref<tf::GameObject>> allBloodParticles;
  tf::Ref<tf::GameObject> Blood;
  std::int32_t teethOut = 0;
  tf::Ref<tf::AudioSource> bloodOutSound;

  /// Counts one tooth with a pulse; from the second on, starts the bleeding that wins. Does
  /// nothing while the behaviour is disabled. Main thread.
  void TeethOut();
  /// The completion hand-off. Main thread.
  void CallLevelComplete();

 private:
  tf::Sequence BleedThenWin();
};
