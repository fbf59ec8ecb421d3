#pragma once
// Addition: two equal numbered balls (same object name) that touch merge into the ball of their
// sum, which appears between them, grows and starts to fall.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class GameObject;
}

class Addition : public tf::Behaviour {
 public:
  /// The ball of the sum, hidden until the merge; its body starts to fall once it has grown.
  tf::Ref<tf::GameObject> BallNo24;

  void OnCollisionEnter2D(const tf::Collision2D& collision) override;

 private:
  // Both balls of a pair hear the same contact; the first to act merges the pair once.
  bool merged_ = false;
};
