#pragma once
// NoseFinalCol: whatever is pulled out of the nose into this zone comes loose and falls away.

#include "platform/engine/component.h"

class NoseFinalCol : public tf::Behaviour {
 public:
  bool onetime = true;
  int Compcounter = 1;
  int counter = 0;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
