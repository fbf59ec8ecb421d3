#pragma once
// OctopusPaw: one of two paws an octopus holds on with. Pressing a paw loosens its hinge and,
// a frame later, locks the other paw's, so only the paw being pulled can come off; once a paw
// is out the switching stops. Pulled (wired by the level to the paw's loss) bleeds it.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class AudioSource;
class GameObject;
}  // namespace tf

class OctopusPaw : public tf::Behaviour {
 public:
  /// The other paw.
  tf::Ref<OctopusPaw> otherHingeJoint_;
  /// Turned to z rotationValue when the paw comes out.
  tf::Ref<tf::GameObject> objectToRotate;
  /// Set by Pulled.
  bool isPullOut = false;
  std::vector<tf::Ref<tf::GameObject>> allBloodParticles;
  tf::Ref<tf::GameObject> Blood;
  tf::Ref<tf::AudioSource> bloodOutSound;
  tf::Ref<tf::AudioSource> plukSound;
  /// Degrees.
  float rotationValue = 0;

  void OnMouseDown() override;

  /// The paw is out: sound, turn, bleeding and a pulse, once; later calls do nothing. Main thread.
  void Pulled();

  /// Break force (N) of the pressed paw's hinge: it comes off at a small pull.
  static constexpr float LooseBreakForce = 0.2f;
  /// Break force (N) given to the other paw's hinge a frame after the press.
  static constexpr float LockedBreakForce = 100000;

 private:
  tf::Sequence LockOtherPaw();
  tf::Sequence Bleed();
};
