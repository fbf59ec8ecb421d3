#pragma once
// panelActivationCheck: on a panel that covers the level; while it is up, drags are ignored.

#include "platform/engine/component.h"

class panelActivationCheck : public tf::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
