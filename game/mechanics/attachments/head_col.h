#pragma once
// HeadCol: a tool head that hooks a worm ("Sticky") on contact with a hinge of its own, and lets
// it drop when the head enters an exit zone ("Finish"); then it may hook again.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class HingeJoint2D;
}
class MouthWorms;

class HeadCol : public tf::Behaviour {
 public:
  /// The hinge this head added to hold its worm; null while nothing hangs on it.
  tf::Ref<tf::HingeJoint2D> _joint;
  /// The parts of the worm last hooked.
  tf::Ref<MouthWorms> Detected;
  bool onetime = true;

  void OnCollisionEnter2D(const tf::Collision2D& collision) override;
  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
