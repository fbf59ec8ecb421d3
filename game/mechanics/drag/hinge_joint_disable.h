#pragma once
// HingeJointDisable: a hinged part swings free while the player holds it.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class HingeJoint2D;
}

class HingeJointDisable : public tf::Behaviour {
 public:
  tf::Ref<tf::HingeJoint2D> hingeJoint2;

  void OnMouseDown() override;
  void OnMouseUp() override;
};
