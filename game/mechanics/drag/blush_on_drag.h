#pragma once
// BlushOnDrag: a body that chases the last pointer position by velocity, finger down or not.

#include "platform/engine/component.h"

class BlushOnDrag : public tf::Behaviour {
 public:
  void Update() override;
};
