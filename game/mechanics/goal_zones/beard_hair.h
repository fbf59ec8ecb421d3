#pragma once
// BeardHair: the razor's catch zone; every hair pulled into it drops away, and from the twelfth
// hair on each one wins the level (the flow ignores the repeats).

#include "platform/engine/component.h"

class BeardHair : public tf::Behaviour {
 public:
  int COunt = 0;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
