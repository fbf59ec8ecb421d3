#pragma once
// ToothPick: a draggable pick that skewers the gems ("Sticky") it touches and carries them.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
}

class ToothPick : public tf::Behaviour {
 public:
  int currentGems = 0;
  tf::Ref<tf::AudioSource> pickSound;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
