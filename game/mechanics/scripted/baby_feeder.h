#pragma once
// BabyFeeder: the bottle of the feeding level. When it reaches the baby's mouth ("Player") the
// drag handle goes down, the bottle tips in, settles into the baby's hands and the level's
// FinalCol counts the feed a second later.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class Animation;
class GameObject;
}  // namespace tf
class FinalCol;

class BabyFeeder : public tf::Behaviour {
 public:
  tf::Ref<tf::Animation> feederAnim;
  tf::Ref<tf::Animation> feederFeedAnim;
  /// Where the bottle hangs while the baby drinks.
  tf::Ref<tf::GameObject> parentOfFeeder;
  /// The baby has been fed.
  bool isDone = false;
  tf::Ref<FinalCol> finalCol;

  void OnTriggerEnter2D(tf::Collider2D& other) override;

  /// Stops the bottle's tweens, straightens it unless fed, and freezes its body. Main thread.
  void stopFeederMove();
  /// Stops the bottle's tweens, tilts it to -50 degrees and frees it to move but not turn. Main thread.
  void enableFeederMove();
  /// Hangs the bottle on parentOfFeeder and plays the feeding animation (delayed call).
  void PlayFeederFeedAnim();
  /// Counts the feed on finalCol (delayed call).
  void DoLevelComplete();
};
