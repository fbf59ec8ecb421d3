#pragma once
// SyringePush: the plunger. Off until the needle is in (InjCol turns it on); a press pushes it
// home, the medicine shows, and the level is won.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class GameObject;
}

class SyringePush : public tf::Behaviour {
 public:
  /// The medicine that shows once the plunger is down.
  tf::Ref<tf::GameObject> _Fluid;
  /// The tap indicator on the plunger, hidden at the press.
  tf::Ref<tf::GameObject> CircleHint;

  void OnMouseDown() override;

 private:
  tf::Sequence Inject();
};
