#pragma once
// StoneCollider: a goal that clicks for every stone that reaches it.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
}

class StoneCollider : public tf::Behaviour {
 public:
  bool onetime = true;
  int Compcounter = 1;
  int counter = 0;
  tf::Ref<tf::AudioSource> ClikeSound;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
