#pragma once
// KissMe: the frog reaches the girl's lips; the rag-doll frog gives way to the animated one
// and the level is won a second later.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class Animator;
class GameObject;
}  // namespace tf

class KissMe : public tf::Behaviour {
 public:
  bool onetime = true;
  int Compcounter = 1;
  int counter = 0;
  tf::Ref<tf::Animator> GirlAnim;
  tf::Ref<tf::GameObject> FrogAnimated;
  /// The frog the player drags, hidden at the kiss.
  tf::Ref<tf::GameObject> RagDollFrog;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// Starts the win sequence (scheduled 1 s after the kiss). Main thread.
  void ShowLevelComplete();
};
