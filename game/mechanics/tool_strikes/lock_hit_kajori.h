#pragma once
// LockHitKajori: a padlock that the hammer breaks with three fast blows at least a second apart.
// Each blow sparks at its own point and plays its own clip; a second later the chain rattles and
// the lock's FinalCol counts one success. After the third, the fourth clip opens the lock.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class FinalCol;

namespace tf {
class Animation;
class AudioSource;
class ParticleSystem;
class Rigidbody2D;
class Transform;
}  // namespace tf

class LockHitKajori : public tf::Behaviour {
 public:
  /// Armed: the next fast blow counts.
  bool onetime = true;
  tf::Ref<tf::ParticleSystem> hitParticles;
  tf::Ref<FinalCol> finalCol;
  tf::Ref<tf::Animation> lockAnimation;
  /// The hammer's body: a blow counts only above 10 world units per second.
  tf::Ref<tf::Rigidbody2D> vilocity;
  /// Where the sparks of blow 1, 2 and 3 fly (at least three points).
  std::vector<tf::Ref<tf::Transform>> particlePos;
  tf::Ref<tf::AudioSource> lockHitAudio;
  /// Clips of lockAnimation: one per blow, then the lock opening (at least four).
  std::vector<std::string> nameOfAnimations;
  int counter = 0;
  tf::Ref<tf::AudioSource> chainSound;
  tf::Ref<tf::AudioSource> lockSound;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// Counts the blow on finalCol and rattles the chain; re-arms, or opens the lock after the
  /// third blow (scheduled 1 s after each blow). Main thread.
  void enableHit();

 private:
  void PlayClip(int entry);
};
