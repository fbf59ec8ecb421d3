#pragma once
// Knif: a knife that cuts two bones when it is brought near its target. The liquid's particles
// float up, the knife flies away, and the pieces it freed become draggable, with a hint on them.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
class GameObject;
class Rigidbody2D;
}  // namespace tf

class Knif : public tf::Behaviour {
 public:
  /// Given gravity scale -0.3 at the cut, so they rise.
  std::vector<tf::Ref<tf::Rigidbody2D>> particls;
  /// The cut happens once the knife is closer than 0.7 world units to it, in the plane.
  tf::Ref<tf::GameObject> targetObj;
  /// Loses its box collider, spring joint and body at the cut.
  tf::Ref<tf::GameObject> Bone1;
  /// Loses its ObjDragger, box collider, hinge joint and body at the cut.
  tf::Ref<tf::GameObject> Bone2;
  /// What flies away after the cut.
  tf::Ref<tf::GameObject> KnifObj;
  /// Shown, and used as the tap indicator of the freed pieces, once the knife is gone.
  tf::Ref<tf::GameObject> hairHint;
  /// Made draggable once the knife is gone.
  std::vector<tf::Ref<tf::GameObject>> hairBons;
  tf::Ref<tf::AudioSource> LequidEffect;
  bool onetime = true;

  void Update() override;

  /// Cuts at once, wherever the knife is: no lift, particles or sound, a 0.1 s hop away, then
  /// the same hand-out of draggables; `onetime` is left as it is. Nothing while a cut is under
  /// way or done. Main thread.
  void ShowAutoRemove();

 private:
  void CutBones();
  void FlyAway(float jumpSeconds);
  void HandOut();
  // Set by whichever path cuts first, so the pieces are handed out once.
  bool cutStarted_ = false;
};
