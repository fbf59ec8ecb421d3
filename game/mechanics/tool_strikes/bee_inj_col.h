#pragma once
// BeeInjCol: the spot the bee's sting must reach. The sting stays stuck in it, blood shows, the
// victim cries, and the level is won a second later.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
class Collider2D;
class GameObject;
}  // namespace tf

class BeeInjCol : public tf::Behaviour {
 public:
  /// Armed until the sting arrives.
  bool onetime = true;
  /// The sting's collider; its object is left stuck in this spot.
  tf::Ref<tf::Collider2D> _Col;
  tf::Ref<tf::AudioSource> CrySound;
  tf::Ref<tf::GameObject> blood;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// The completion hand-off (scheduled 1 s after the sting). Main thread.
  void levelComplete();
};
