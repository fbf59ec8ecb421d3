#pragma once
// FreeScrewCatLevel: the level counter of the screws that hold the board over the cat. The
// screw that reaches totalHit drops the board, frees the cat and wins the level a second later.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
class GameObject;
class Rigidbody2D;
}  // namespace tf

class FreeScrewCatLevel : public tf::Behaviour {
 public:
  /// NailHit() calls (loosened screws) that win the level.
  int totalHit = 0;
  int currentHit = 0;
  /// The board's body, made dynamic so that it falls once every screw is out.
  tf::Ref<tf::Rigidbody2D> wood;
  /// The cat's paw stuck under the board, hidden when the board falls.
  tf::Ref<tf::GameObject> catPaw;
  tf::Ref<tf::AudioSource> catSound;

  /// Counts one loosened screw; from totalHit on, drops the board and schedules levelComplete
  /// after 1 s. Nothing while the counter is switched off. Main thread.
  void NailHit();
  /// The completion hand-off (scheduled by NailHit). Main thread.
  void levelComplete();
};
