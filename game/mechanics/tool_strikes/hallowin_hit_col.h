#pragma once
// HallowinHitCol: a Halloween target that the hammer smashes with three fast downward blows.
// Each blow reveals the next of hitObjects and, a second later, re-arms the target and counts on
// the level counter; the third leaves only the third piece on show.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class NailHitLevel;

namespace tf {
class AudioSource;
class GameObject;
class Rigidbody2D;
}  // namespace tf

class HallowinHitCol : public tf::Behaviour {
 public:
  /// Armed: the next fast downward blow counts.
  bool onetime = true;
  tf::Ref<NailHitLevel> nailHitLevel;
  tf::Ref<tf::AudioSource> cutSound;
  /// Shown one per blow (at least three); after the third only the third stays.
  std::vector<tf::Ref<tf::GameObject>> hitObjects;
  /// The hammer's body: a blow counts only moving down faster than 15 world units per second.
  tf::Ref<tf::Rigidbody2D> hammer;
  int hitCounter = 0;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// Re-arms the target and counts one on nailHitLevel (scheduled 1 s after a blow). Main thread.
  void MoveObject();

 private:
  void Show(int entry, bool shown);
};
