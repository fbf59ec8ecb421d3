#pragma once
// WaspController: the wasp falls apart at the first hit of a swatter ("Col").

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
class GameObject;
}  // namespace tf

class WaspController : public tf::Behaviour {
 public:
  std::vector<tf::Ref<tf::GameObject>> WaspWings;
  std::vector<tf::Ref<tf::GameObject>> BodyParts;
  tf::Ref<tf::GameObject> Blood;
  tf::Ref<tf::AudioSource> BeeSmashSound;
  bool onetime = true;

  void OnCollisionEnter2D(const tf::Collision2D& collision) override;
};
