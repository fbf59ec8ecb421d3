#pragma once
// ScaleUp: a panel or button that pops in 3 s after it appears: it shrinks to nothing when its
// object becomes active and grows to `sclae` over 0.5 s once the 3 s have passed.

#include "platform/engine/component.h"
#include "platform/engine/sequence.h"

class ScaleUp : public tf::Behaviour {
 public:
  /// The scale it grows to, on every axis.
  float sclae = 1;

  /// Restarts the pop-in from scale 0, whatever an earlier activation had reached.
  void OnEnable() override;

 private:
  tf::Sequence PopIn();
};
