#pragma once
// MilkDownThree: one teat of the three-teat level. While it is held, milk sprays; milk that
// reaches the bucket's mouth ("Sticky") while the teat is held counts that teat once.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class AudioSource;
class ParticleSystem;
}  // namespace tf
class MilkOutBucket;

class MilkDownThree : public tf::Behaviour {
 public:
  tf::Ref<tf::ParticleSystem> MilkPar;
  tf::Ref<tf::AudioSource> MilkSound;
  tf::Ref<MilkOutBucket> milkOutBucket;
  /// This teat has been milked.
  bool isMilkOut = false;
  /// The teat is held now.
  bool isThanPressed = false;
  /// Which teat this is: its entry in the bucket's isMilkOutFromAllThan.
  int thanNumber = 0;

  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
