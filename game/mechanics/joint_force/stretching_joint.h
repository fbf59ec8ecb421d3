#pragma once
// StretchingJoint: a hinged body that stretches while it is pulled and snaps back when it is let
// go. The stretch clip plays once per pull; only a release (and 0.2 s after it) allows the next.

#include <string>
#include <vector>

#include "game/mechanics/joint_force/joint_force_reader.h"

class StretchingJoint : public JointForceReader {
 public:
  /// Newtons: threshold on |F|.
  float breakThreshold = 0;
  /// Newtons: threshold on F.y.
  float downwardThreshold = 0;
  /// The clip player of the stretching art.
  tf::Ref<tf::Animation> stretchAnimation;
  /// Clip names: [0] the stretch, [1] the snap back.
  std::vector<std::string> nameOfAnimations;
  /// The stretch clip has played and no release has cleared it yet.
  bool isStretched = false;

  /// Plays the snap-back clip; the next stretch may play 0.2 s later. Nothing while not
  /// stretched. Main thread.
  void releasePlant();
  /// Allows the next stretch (the delayed end of releasePlant). Main thread.
  void MakeStretchFalse();

 protected:
  StretchingJoint() = default;
  /// Plays the stretch clip unless it has played since the last release.
  void Stretch();
};
