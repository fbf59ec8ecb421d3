#pragma once
// destoyObj: a short-lived effect that removes itself a second after it appears.

#include "platform/engine/component.h"

class destoyObj : public tf::Behaviour {
 public:
  void OnEnable() override;
};
