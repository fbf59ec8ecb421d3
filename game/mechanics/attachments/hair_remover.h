#pragma once
// HairRemover: the first item ("PlayerMain") to arrive is taken by a spring. Acts once, and only
// if level data arms it.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class SpringJoint2D;
}

class HairRemover : public tf::Behaviour {
 public:
  tf::Ref<tf::SpringJoint2D> Connector;
  /// False unless level data sets it: an unarmed remover never acts.
  bool onetime = false;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
