#pragma once
// WaterDestroyy: a drain that removes water particles that reach it.

#include "platform/engine/component.h"

class WaterDestroyy : public tf::Behaviour {
 public:
  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
