#pragma once
// BreakHignJoint: reacts the moment the physics breaks a joint of its object (break force or
// torque exceeded): a haptic pulse, then onComplete. Its two operations are for levels to wire.

#include "platform/engine/component.h"
#include "platform/engine/wired_event.h"

namespace tf {
class GameObject;
}

class BreakHignJoint : public tf::Behaviour {
 public:
  /// Fired after the pulse, once per broken joint of this object.
  tf::WiredEvent onComplete;

  void OnJointBreak2D(tf::Joint2D& joint) override;

  /// The haptic pulse (only while "Vibration" is 1). Main thread.
  void vibrateDevice();
  /// Makes the Rigidbody2D of `body` dynamic; logs one error when it has none. Main thread.
  void changeRBToDynamic(tf::GameObject* body);
};
