#pragma once
// BtnId: the 0-based level index a level button stands for, read when the button is picked.

#include <cstdint>

#include "platform/engine/component.h"

class BtnId : public tf::Behaviour {
 public:
  std::int32_t id = 0;
};
