#pragma once
// RingCol: a ring that catches the first tool ("Player") that touches it on a hinge of its own.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class HingeJoint2D;
}

class RingCol : public tf::Behaviour {
 public:
  /// Disabled until the catch; then it holds the tool.
  tf::Ref<tf::HingeJoint2D> _joint;
  bool onetime = true;

  void OnCollisionEnter2D(const tf::Collision2D& collision) override;
};
