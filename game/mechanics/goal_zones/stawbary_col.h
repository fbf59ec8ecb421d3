#pragma once
// StawbaryCol: the bowl that takes strawberries; each one shrinks into it with a swap sound.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
}

class StawbaryCol : public tf::Behaviour {
 public:
  bool onetime = true;
  int Compcounter = 1;
  int counter = 0;
  tf::Ref<tf::AudioSource> SwapSound;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
