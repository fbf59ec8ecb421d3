#pragma once
// BonesHelper: an authoring tool that links a list of bodies into a chain of hinges, each body's
// joint connected to the next body. Nothing calls it during play: level data is written with
// the links it makes. Content with fewer joints than bodies less one is refused at load.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class HingeJoint2D;
class Rigidbody2D;
}  // namespace tf

class BonesHelper : public tf::Behaviour {
 public:
  /// In chain order.
  std::vector<tf::Ref<tf::Rigidbody2D>> allbodies;
  /// Joint i belongs to body i; at least one fewer than there are bodies.
  std::vector<tf::Ref<tf::HingeJoint2D>> alljoints;

  /// Connects joint i to body i + 1 for every body but the last; the last body's joint, if
  /// any, is left alone. With too few joints it links what it can and logs one error line.
  /// Authoring time, main thread.
  void AssignJoints();
};
