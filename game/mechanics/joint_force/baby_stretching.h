#pragma once
// BabyStretching: a baby (or anything soft) held by a hinge. A moderate pull down stretches it;
// a pull down stronger than breakThreshold tears the hinge and fires onCompleteEvent, which
// level data wires to whatever wins the level.

#include "game/mechanics/joint_force/stretching_joint.h"
#include "platform/engine/wired_event.h"

class BabyStretching : public StretchingJoint {
 public:
  tf::WiredEvent onCompleteEvent;

  void Update() override;
};
