/*
 * Two instances that point at each other share the work: a press changes the break force of both
 * hinges, and each reads the other's isPullOut to know when to stop locking. Pulled sets that flag
 * and starts the sound, the turn, the bleeding and the pulse.
 */
#include "game/mechanics/joint_loss/octopus_paw.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/joint_loss/blood_flow.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/joint_2d.h"
#include "platform/tween/tween.h"

TF_REGISTER(OctopusPaw) {
  type.Base<tf::Behaviour>()
      .Field("otherHingeJoint_", &OctopusPaw::otherHingeJoint_)
      .Field("objectToRotate", &OctopusPaw::objectToRotate)
      .Field("isPullOut", &OctopusPaw::isPullOut)
      .Field("allBloodParticles", &OctopusPaw::allBloodParticles)
      .Field("Blood", &OctopusPaw::Blood)
      .Field("bloodOutSound", &OctopusPaw::bloodOutSound)
      .Field("plukSound", &OctopusPaw::plukSound)
      .Field("rotationValue", &OctopusPaw::rotationValue)
      .Operation("Pulled", &OctopusPaw::Pulled);
}

namespace {
constexpr float TurnSeconds = 0.3f;
constexpr float BloodShownSeconds = 0.7f;
}  // namespace

void OctopusPaw::OnMouseDown() {
  // Done on each press, even once a paw is out: the remaining paw may still carry the 100000 N
  // lock from an earlier press and could hardly come off otherwise.
  if (auto* hinge = GetComponent<tf::HingeJoint2D>()) hinge->breakForce = LooseBreakForce;
  bool otherOut = otherHingeJoint_ && otherHingeJoint_->isPullOut;
  if (!isPullOut && !otherOut) StartSequence(LockOtherPaw());
}

tf::Sequence OctopusPaw::LockOtherPaw() {
  co_await tf::NextFrame();
  // Tested after the wait, since the other paw may be unset or may have gone during that frame.
  if (!otherHingeJoint_) co_return;
  if (auto* hinge = otherHingeJoint_->GetComponent<tf::HingeJoint2D>()) hinge->breakForce = LockedBreakForce;
}

void OctopusPaw::Pulled() {
  if (isPullOut) return;
  isPullOut = true;
  if (plukSound) plukSound->Play();
  if (objectToRotate) tf::Tweens::Rotate(objectToRotate->transform(), {0, 0, rotationValue}, TurnSeconds);
  StartSequence(Bleed());
  HapticPulse::IfEnabled(&gameObject());
}

tf::Sequence OctopusPaw::Bleed() {
  co_await Mechanics::FlowBlood(Blood, bloodOutSound, allBloodParticles);
  // Counted from the last drop: with 4 drops the blood hides about 4 * 0.05 + 0.7 = 0.9 s after
  // the start. The drops themselves stay active.
  co_await tf::WaitSeconds(BloodShownSeconds);
  if (Blood) Blood->SetActive(false);
}
