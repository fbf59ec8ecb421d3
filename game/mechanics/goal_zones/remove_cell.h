#pragma once
// RemoveCell: notices the first item that reaches it and leaves the rest to level data.

#include "platform/engine/component.h"
#include "platform/engine/wired_event.h"

class RemoveCell : public tf::Behaviour {
 public:
  /// Set by the first arrival.
  bool onetime = false;
  tf::WiredEvent onDetect;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
