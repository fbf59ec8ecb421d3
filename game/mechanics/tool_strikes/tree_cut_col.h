#pragma once
// TreeCutCol: a tree felled with two fast downward axe strokes. The first cuts halfway: the axe
// is put back, the marker moves down to the second cut and dragging starts again. The second
// fells the tree, whose pieces fade as the level is won.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class ObjDragger;

namespace tf {
class Animation;
class AudioSource;
class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
}  // namespace tf

class TreeCutCol : public tf::Behaviour {
 public:
  /// Armed: the next fast downward stroke cuts.
  bool onetime = true;
  /// Where the cut detector goes for the second stroke.
  tf::Ref<tf::Transform> treeResetPos;
  /// The clip player of each cut (at least two).
  std::vector<tf::Ref<tf::Animation>> treeCutAnimation;
  /// The tree's pieces (at least four); the third and fourth show after the first cut.
  std::vector<tf::Ref<tf::SpriteRenderer>> allWoods;
  /// The marker of where to strike.
  tf::Ref<tf::GameObject> greenDetectort;
  tf::Ref<tf::GameObject> secondWood;
  tf::Ref<ObjDragger> axe;
  tf::Ref<tf::Collider2D> _Col;
  tf::Ref<tf::AudioSource> cutSound;
  tf::Ref<tf::GameObject> PushIndi;
  /// The axe's body: a stroke cuts only moving down faster than 10 world units per second.
  tf::Ref<tf::Rigidbody2D> vilocity;
  int currentCut = 0;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// Puts the axe and the handle back for the second stroke (scheduled 1 s after the first).
  /// Main thread.
  void oneHit();
  /// Fades the tree's pieces and hands the won level over (scheduled 0.5 s after the second
  /// stroke). Main thread.
  void levelComplete();

 private:
  void ReadyForSecondStroke();
};
