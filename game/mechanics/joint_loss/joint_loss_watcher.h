#pragma once
// JointLossWatcher: what every joint-loss watcher shares. It remembers the hinge joint on its
// object when first enabled and, on each physics step, notices once that the joint is gone,
// whoever removed it: its own distance test, the physics (break force or torque) or any other
// code. A removed joint is destroyed at the end of its frame, so the reaction always comes on a
// later physics step than the loss. A watcher never re-arms.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class HingeJoint2D;
}

class JointLossWatcher : public tf::Behaviour {
 public:
  /// The hinge joint found on this object when the watcher was first enabled.
  tf::Ref<tf::HingeJoint2D> hingeJoint;
  /// True until the loss has been handled.
  bool onetime = true;

  void OnEnable() override;
  void FixedUpdate() override;

 protected:
  /// Runs once, when the joint has been looked up (the distance watchers remember where they start).
  virtual void Arm() {}
  /// Runs each physics step before the loss check.
  virtual void BeforeLossCheck() {}
  /// The reaction to the loss; runs once, after onetime has been cleared.
  virtual void OnJointLost() = 0;

  /// Destroys the hinge joint now on this object, if any (it goes at the end of the frame).
  void DestroyOwnJoint();
  /// Plays the game scene's shared joint-break sound; nothing without a controller or sound.
  static void PlayJointBreakSound();

 private:
  bool armed_ = false;
  // False when the object had no hinge joint to remember: such a watcher never reacts, rather
  // than reacting on its first step to a joint that never existed.
  bool watching_ = false;
};
