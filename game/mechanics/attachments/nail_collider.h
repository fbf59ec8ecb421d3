#pragma once
// NailCollider: when an item ("PlayerMain") arrives, the spring that held something lets go and
// a hinge takes the item instead. Acts once, and only if level data arms it.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class HingeJoint2D;
class SpringJoint2D;
}  // namespace tf

class NailCollider : public tf::Behaviour {
 public:
  tf::Ref<tf::SpringJoint2D> Connector;
  tf::Ref<tf::HingeJoint2D> HingeConnector;
  /// False unless level data sets it: an unarmed collider never acts.
  bool onetime = false;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
