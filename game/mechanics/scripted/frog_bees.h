#pragma once
// FrogBees: the frog that eats bees. The player drags the frog (its hinge lets go while it is
// held); a bee ("Sticky") that the frog reaches is caught, the tongue swallows it, and the frog
// is handed back to the player. The fourth bee wins the level. While it eats, the frog ignores
// other bees.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
class Transform;
}  // namespace tf

class FrogBees : public tf::Behaviour {
 public:
  tf::Ref<tf::Transform> tongue;
  /// Caught bees hang here until they are swallowed.
  tf::Ref<tf::Transform> beesParent;
  /// Where each caught bee is parked, local to beesParent; one per bee (content with fewer than
  /// four is refused).
  std::vector<tf::Vector3> beesPos;
  tf::Ref<tf::AudioSource> beeSmash;
  /// The buzzing, stopped when the last bee is eaten.
  tf::Ref<tf::AudioSource> beeSound;
  bool isEating = false;
  /// Bees eaten.
  int beesEat = 0;

  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnTriggerEnter2D(tf::Collider2D& other) override;

  /// The completion hand-off. Main thread.
  void CallLevelComplete();

 private:
  void Eat();
  void Swallowed();
  void SetHinge(bool enabled);
};
