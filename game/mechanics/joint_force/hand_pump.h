#pragma once
// HandPump: a hinged pump handle. While the player drags it, a push down past the stroke's end
// is a down stroke (clip, splash, pump sound, and the next water object pours into finalCol,
// drop by drop) and a push up the up stroke that re-arms it. Each finished pour counts one
// success on finalCol, so its Compcounter is the number of strokes that win the level.

#include <string>
#include <vector>

#include "game/mechanics/joint_force/joint_force_reader.h"
#include "platform/engine/sequence.h"

class FinalCol;
class ObjDragger;

namespace tf {
class AudioSource;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace tf

class HandPump : public JointForceReader {
 public:
  /// Newtons: a down stroke needs F.y below it and |F| above downBreakThreshold.
  float downwardThreshold = -0.1f;
  float downBreakThreshold = 0.1f;
  /// Newtons: an up stroke needs F.y above it and |F| above upBreakThreshold.
  float upThreshold = 0.1f;
  float upBreakThreshold = -0.1f;
  /// The handle's draggable; the pump reacts only while it is dragged.
  tf::Ref<ObjDragger> objDragger;
  tf::Ref<FinalCol> finalCol;
  /// One object per stroke that pours; its children are the drops, shown one by one.
  std::vector<tf::Ref<tf::GameObject>> allWater;
  tf::Ref<tf::Animation> pumpAnimation;
  /// Clip names: [0] the down stroke, [1] the up stroke.
  std::vector<std::string> nameOfAnimations;
  tf::Ref<tf::ParticleSystem> waterFalling;
  /// Down strokes so far, poured or not.
  int waterCounter = 0;
  tf::Ref<tf::AudioSource> waterSound;
  tf::Ref<tf::AudioSource> PumpSound;
  /// The down stroke has played and no up stroke has followed yet.
  bool isDownAnimPlayed = false;
  /// Drops of the water object pouring now.
  int waterChildCount = 0;

  /// Finds the hinge on this object when level data names none.
  void OnEnable() override;
  void Update() override;

  /// The up stroke: plays the up clip and re-arms the down stroke; nothing unless a down stroke
  /// has played since the last one. Main thread.
  void upHandPump();

 private:
  void downHandPump();
  tf::Sequence Pour(tf::Ref<tf::Transform> water);
};
