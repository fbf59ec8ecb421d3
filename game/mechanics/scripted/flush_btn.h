#pragma once
// FlushBtn: the toilet's flush button, paid for with a rewarded video. Each press before a
// reward asks for another video (placement "FlushBtn"); the reward flushes the toilet once and,
// 3 s later, frees the ring. Without a finished video nothing happens and the button stays.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class AudioSource;
class Collider2D;
class GameObject;
}  // namespace tf

class FlushBtn : public tf::Behaviour {
 public:
  /// The water template; the flush shows a copy of it without a parent, at the template's local position.
  tf::Ref<tf::GameObject> FlushWater;
  tf::Ref<tf::AudioSource> TioletFlush;
  /// Enabled once the water has run, so the ring can be taken.
  tf::Ref<tf::Collider2D> ringCollider;
  tf::Ref<tf::GameObject> RingHint;
  /// The "watch a video" badge on the button.
  tf::Ref<tf::GameObject> AdIcon;
  /// The flush has not run yet.
  bool onetime = true;
  /// A video has been watched to the end.
  bool isRewardedPlayed = false;

  void OnMouseDown() override;

 private:
  void OnRewarded();
  tf::Sequence Flush();
};
