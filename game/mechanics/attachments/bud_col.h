#pragma once
// BudCol: a cotton bud that dirt ("Sticky") sticks to. The dirt loses its own physics, rides on
// the bud and is then an item ("PlayerMain") that a goal zone counts.

#include "platform/engine/component.h"

class BudCol : public tf::Behaviour {
 public:
  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
