#pragma once
// FinalCol: the general goal zone and the shared success counter. Items tagged "PlayerMain"
// that enter it are counted once each; the success that reaches Compcounter wins the level.

#include "platform/engine/component.h"
#include "platform/engine/wired_event.h"

class FinalCol : public tf::Behaviour {
 public:
  /// The zone still accepts items.
  bool onetime = true;
  /// Successes needed.
  int Compcounter = 1;
  int counter = 0;
  tf::WiredEvent completeEvent;
  /// Another mechanic of the level gives the feedback, so this zone never pulses.
  bool otherHapticPlaying = false;

  void OnTriggerEnter2D(tf::Collider2D& other) override;

  /// Counts one success that did not come through the trigger; after completion it only pulses.
  /// Nothing while the zone is disabled or its object inactive. Main thread.
  void TriggerData();
  /// Hands the won level to the flow now, then fires completeEvent. Main thread.
  void CallLevelComplete();

 private:
  void Count();
  void Pulse();
};
