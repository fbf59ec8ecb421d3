#pragma once
// RotLoop: a quick endless wobble between the authored rotation and `ZRot` degrees about z.

#include "platform/engine/component.h"

class RotLoop : public tf::Behaviour {
 public:
  /// Degrees about z at the far end of the wobble.
  float ZRot = 0;
  /// Seconds of one wobble in one direction.
  float timer = 0.3f;

  void Start() override;
};
