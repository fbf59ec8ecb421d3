#pragma once
// Cancels the show-on-load app-open ad once the player has touched the screen after the first
// second of this object's life; the guard is shared by every instance for the process.

#include "platform/engine/component.h"

namespace Monetization {

class AvoidAppOpen : public tf::Behaviour {
 public:
  static inline bool flag = true;
  float timer = 0;  // unscaled seconds this instance has been updating

  void Start() override;
  void Update() override;
};

}  // namespace Monetization
