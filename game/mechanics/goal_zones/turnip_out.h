#pragma once
// TurnipOut: the zone above the soil; a turnip pulled into it starts to fall and counts.

#include "platform/engine/component.h"

class TurnipOut : public tf::Behaviour {
 public:
  bool onetime = true;
  int Compcounter = 1;
  int counter = 0;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// The plain completion hand-off. Main thread.
  void CallLevelComplete();
};
