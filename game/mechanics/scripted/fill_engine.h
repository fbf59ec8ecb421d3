#pragma once
// FillEngine: the engine's filler. When the bottle ("PlayerMain") arrives, it is swapped for an
// animated bottle that swings in, tips and pours; the water rises in the engine, the bottle
// swings away and the level is won.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class AudioSource;
class GameObject;
}  // namespace tf

class FillEngine : public tf::Behaviour {
 public:
  tf::Ref<tf::GameObject> AnimatedBotal;
  tf::Ref<tf::GameObject> waterInEngine;
  tf::Ref<tf::GameObject> WaterParticle;
  tf::Ref<tf::AudioSource> WaterEffect;
  /// The filler still takes a bottle.
  bool onetime = true;

  void OnTriggerEnter2D(tf::Collider2D& other) override;

 private:
  tf::Sequence PourThenWin();
};
