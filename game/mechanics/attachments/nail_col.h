#pragma once
// NailCol: a nail that catches the first tool ("Player") that touches it: the nail's hinge takes
// the tool, a second hinge takes the nail, and two pictures tilt to show the bite.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class GameObject;
class HingeJoint2D;
}  // namespace tf

class NailCol : public tf::Behaviour {
 public:
  /// Disabled until the catch; then it holds the tool.
  tf::Ref<tf::HingeJoint2D> _joint;
  /// Connected to this nail's own body at the catch.
  tf::Ref<tf::HingeJoint2D> Other_joint;
  /// Tilted to local z 12 degrees at the catch.
  tf::Ref<tf::GameObject> RotateImage;
  /// Tilted to local z -4 degrees at the catch.
  tf::Ref<tf::GameObject> RotateImage1;
  bool onetime = true;

  void OnCollisionEnter2D(const tf::Collision2D& collision) override;
};
