#pragma once
// HairPluckCol: every item ("PlayerMain") that touches it is taken by its spring, the latest
// touch winning.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class SpringJoint2D;
}

class HairPluckCol : public tf::Behaviour {
 public:
  tf::Ref<tf::SpringJoint2D> _Joint;

  void OnCollisionEnter2D(const tf::Collision2D& collision) override;
};
