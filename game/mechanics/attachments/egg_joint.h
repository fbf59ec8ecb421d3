#pragma once
// EggJoint: an egg held by two hinges. The first knock of a tool ("Player") frees it and makes
// it draggable at half the usual follow speed, with a tap indicator showing where to press.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class GameObject;
class HingeJoint2D;
}  // namespace tf

class EggJoint : public tf::Behaviour {
 public:
  /// At least two; the first two are destroyed at the knock.
  std::vector<tf::Ref<tf::HingeJoint2D>> hingeJoints;
  /// The tap indicator shown after the knock and hidden at the first press.
  tf::Ref<tf::GameObject> _Target;
  bool onetime = true;
  void OnCollisionEnter2D(const tf::Collision2D& collision) override;
};
