#pragma once
// HoneyFinalCol: the honey jar. A honeycomb piece brought on the stick drops into it, and the
// stick may pick up the next piece a second later. It does not decide the level.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class Joint2D;
}

class HoneyFinalCol : public tf::Behaviour {
 public:
  /// The stick's pick-up behaviour; its "onetime" field re-arms it.
  tf::Ref<tf::Behaviour> _stickCol;
  /// The joint by which the stick holds a piece.
  tf::Ref<tf::Joint2D> _stickJoint;
  bool onetime = true;

  void OnTriggerEnter2D(tf::Collider2D& other) override;

 private:
  tf::Sequence TakePiece(tf::Ref<tf::GameObject> piece);
};
