#pragma once
// MilkDown: the udder of the milk-bowl level. Every press squeezes it: milk sprays, the milking
// sound plays and the bowl takes the squeeze.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
class ParticleSystem;
}  // namespace tf
class MilkBowl;

class MilkDown : public tf::Behaviour {
 public:
  tf::Ref<tf::ParticleSystem> MilkPar;
  tf::Ref<MilkBowl> _milkbowl;
  tf::Ref<tf::AudioSource> MilkSound;

  void OnMouseDown() override;
};
