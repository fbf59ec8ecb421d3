#pragma once
// BeesAttack: the bees of a honeycomb. The stick that picks a piece with bees in it activates
// this object; the bees come out one after another and swarm over the target, and the level is
// won.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class Transform;
}

class BeesAttack : public tf::Behaviour {
 public:
  /// The bees, hidden until they come out, in order.
  std::vector<tf::Ref<tf::Transform>> AllBees;
  /// Where they swarm (its local position, within half a unit each way).
  tf::Ref<tf::Transform> Target;

  /// The first enabling lets the bees out.
  void OnEnable() override;

 private:
  tf::Sequence Swarm();
  bool released_ = false;
};
