#pragma once
// NailHitCol: a nail that the hammer drives in with two quick blows at least a second apart.
// Each counted blow sinks the nail one step; the second also tells the level counter. One blow
// counts once, however many striking parts of the tool enter together, and a driven nail takes
// no more blows.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class NailHitLevel;

namespace tf {
class ParticleSystem;
class Rigidbody2D;
}  // namespace tf

class NailHitCol : public tf::Behaviour {
 public:
  /// Armed: the next fast blow counts.
  bool onetime = true;
  tf::Ref<tf::ParticleSystem> hitParticles;
  /// The nail's local y, read when it is first enabled; lowered 0.76 per counted blow.
  float yPos = 0;
  tf::Ref<NailHitLevel> nailHitLevel;
  int counter = 0;
  /// The hammer's body: a blow counts only above 10 world units per second.
  tf::Ref<tf::Rigidbody2D> vilocity;

  void OnEnable() override;
  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// Re-arms the nail (scheduled 1 s after its first counted blow). Main thread.
  void enableHit();

 private:
  bool yPosRead_ = false;
};
