#pragma once
// ToAndFroRotation: a prop that rocks for ever between its authored rotation and `startVal`
// degrees about z, at an even pace.

#include "platform/engine/component.h"

class ToAndFroRotation : public tf::Behaviour {
 public:
  /// Degrees about z at the far end of the swing.
  float startVal = 0;
  /// Seconds of one swing in one direction.
  float movementDuration = 1;

  void Start() override;
  /// Starts one more endless swing; each call adds its own. Main thread.
  void MoveAndRotate();
};
