#pragma once
// SoundOnDrop: a thud when something lands on or enters this object, once per arrival.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
}

class SoundOnDrop : public tf::Behaviour {
 public:
  tf::Ref<tf::AudioSource> dropSound;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
  void OnTriggerExit2D(tf::Collider2D& other) override;
  void OnCollisionEnter2D(const tf::Collision2D& collision) override;
  void OnCollisionExit2D(const tf::Collision2D& collision) override;

 private:
  void Drop();
  bool armed_ = true;
};
