#pragma once
// BallonClick: a balloon that bursts when a pin ("Player") touches it: a puff of smoke, a pop,
// three quick frames of a burst picked at random, and the balloon is gone.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
class Sprite;
}  // namespace tf

class BallonClick : public tf::Behaviour {
 public:
  /// Two burst animations of at least three frames each (content with fewer is refused); one is
  /// picked per burst.
  std::vector<const tf::Sprite*> burstForm_1;
  std::vector<const tf::Sprite*> burstForm_2;
  /// Tint of the burst frames.
  tf::Color partColor = tf::Color::White();
  tf::Ref<tf::ParticleSystem> smokeParticles;
  /// Pops; one is picked per burst.
  std::vector<tf::AudioClip*> ballonBurstSound;
  tf::Ref<tf::AudioSource> ballonAudio;
  /// Where moveBack returns the balloon.
  tf::Ref<tf::GameObject> orignalPlace;
  bool isBurst = false;

  void OnTriggerEnter2D(tf::Collider2D& other) override;

  /// Starts the burst (no guard). Main thread.
  void PinBall();
  /// Stops the balloon's tweens and keeps it from turning. Main thread.
  void killDoMoveEffect();
  /// Stops the balloon's tweens and floats it back to orignalPlace over 1 s, then freezes it. Main thread.
  void moveBack();

 private:
  tf::Sequence Burst();
};
