#pragma once
// PlantStreching: a plant rooted by a hinge that stretches when pulled up harder than
// breakThreshold. Level data wires StretchPlant and releasePlant to other notifications too
// (a press, a release).

#include "game/mechanics/joint_force/stretching_joint.h"

class PlantStreching : public StretchingJoint {
 public:
  void Update() override;

  /// Plays the stretch clip unless it has played since the last release. Main thread.
  void StretchPlant() { Stretch(); }
};
