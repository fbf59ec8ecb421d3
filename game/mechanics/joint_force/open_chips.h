#pragma once
// OpenChips: a crisp packet held by a hinge that tears open while it is pulled down. The tear is
// a frozen animator state scrubbed by the pull: the harder the pull, the faster the packet
// opens, and it never opens on its own or closes again.

#include <string>

#include "game/mechanics/joint_force/joint_force_reader.h"

namespace tf {
class Animator;
class AudioSource;
}  // namespace tf

class OpenChips : public JointForceReader {
 public:
  /// Newtons: |F| must exceed it.
  float breakThreshold = 0;
  /// Newtons: F.y must be below it; keep it negative so that the packet only opens.
  float downwardThreshold = 0;
  tf::Ref<tf::Animator> openPackAnim;
  /// The animator state of the tear.
  std::string animationName;
  /// 0..1: how far the packet has torn.
  float currentTime = 0;
  tf::Ref<tf::AudioSource> tearSound;
  bool isGameEnd = false;

  void Start() override;
  void Update() override;

  /// Ends the game for the packet: the tear sound stops and is not started again. Main thread.
  void gameEnd();

 private:
  void TearStep(float amount);
  /// Shows the tear at `normalizedTime` of its clip, frozen there.
  void Show(float normalizedTime);
  /// Whether the animator still shows the tear frozen where the last Show put it.
  bool StillShows(float normalizedTime) const;

  // What the last Show asked for and what the animator reported right after it.
  tf::Ref<tf::Animator> shownOn_;
  float shownAt_ = -1;
  float shownClipTime_ = -1;
};
