#pragma once
// InjCol: the injection spot. When the needle arrives the syringe stops following the finger,
// and the plunger (SyringePush) becomes the thing to press.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class ObjDragger;
class SyringePush;

namespace tf {
class AudioSource;
class CircleCollider2D;
class GameObject;
}  // namespace tf

class InjCol : public tf::Behaviour {
 public:
  /// Armed until the needle arrives.
  bool onetime = true;
  tf::Ref<ObjDragger> Syringe;
  tf::Ref<tf::GameObject> PushIndi;
  /// The plunger's behaviour, off until the needle is in.
  tf::Ref<SyringePush> _SyringePush;
  /// The plunger's collider, off until the needle is in.
  tf::Ref<tf::CircleCollider2D> _Col;
  tf::Ref<tf::AudioSource> EnteringSound;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
