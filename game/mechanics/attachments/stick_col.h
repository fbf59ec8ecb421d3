#pragma once
// StickCol: a stick that picks up one honeycomb piece at a time on its spring. A piece with bees
// in it ("BeeHoneyComb") lets the bees out. The honey jar takes the piece and re-arms the stick.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
class GameObject;
class SpringJoint2D;
}  // namespace tf

class StickCol : public tf::Behaviour {
 public:
  tf::Ref<tf::SpringJoint2D> Connector;
  /// The bees' scene, activated when a piece with bees is picked; optional.
  tf::Ref<tf::GameObject> BeesAttack;
  tf::Ref<tf::AudioSource> AttachSound;
  /// The stick is free to pick a piece.
  bool onetime = true;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
