#pragma once
// KillBictaria: the capsule carried to the bacteria bursts into fluid and wins the level.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class Animator;
class GameObject;
}  // namespace tf

class KillBictaria : public tf::Behaviour {
 public:
  tf::Ref<tf::GameObject> Capsule;
  tf::Ref<tf::GameObject> Fluid;
  tf::Ref<tf::GameObject> WaterParticle;
  tf::Ref<tf::Animator> gems;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
