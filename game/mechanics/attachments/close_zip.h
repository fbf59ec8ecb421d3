#pragma once
// CloseZip: the zip's slider. Each tooth ("zip") it passes turns solid and starts to move, so
// the teeth close one by one behind it.

#include "platform/engine/component.h"

class CloseZip : public tf::Behaviour {
 public:
  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
