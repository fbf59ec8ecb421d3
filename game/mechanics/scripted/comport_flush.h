#pragma once
// ComportFlush: the toilet bowl. Once the toilet has been flushed, the first water ("Water")
// that reaches the bowl pushes the floating things aside and carries the garbage out.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class Rigidbody2D;
class Transform;
}  // namespace tf

class ComportFlush : public tf::Behaviour {
 public:
  std::vector<tf::Ref<tf::Rigidbody2D>> rbOfFloatingObject;
  /// Impulse along +x given to each floating body, N·s.
  float flushForce = 0;
  /// Where the garbage goes.
  tf::Ref<tf::Transform> outPos;
  tf::Ref<tf::Transform> garbage;
  /// The water has acted.
  bool isOneTime = false;
  /// The toilet has been flushed.
  bool isFlushed = false;

  void OnTriggerEnter2D(tf::Collider2D& other) override;

  /// Marks the toilet flushed. Main thread.
  void ComportFlushed();
};
