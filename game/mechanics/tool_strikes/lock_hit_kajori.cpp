/*
 * Runs a lock through a cycle of blow, one-second wait and re-arming until the third blow opens
 * it. OnTriggerEnter2D accepts the blow, plays its effects and clears onetime; enableHit reports
 * to finalCol and then either arms the lock again or opens it. Both read counter, which serves as
 * list index before the increment and as the number of blows after it.
 */
#include "game/mechanics/tool_strikes/lock_hit_kajori.h"

#include "game/mechanics/goal_zones/final_col.h"
#include "game/mechanics/tool_strikes/tool_strike.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animation.h"
#include "platform/render/particle_system.h"

namespace {
constexpr float MinSpeed = 10;
constexpr int BlowsToOpen = 3;
}  // namespace

TF_REGISTER(LockHitKajori) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &LockHitKajori::onetime)
      .Field("hitParticles", &LockHitKajori::hitParticles)
      .Field("finalCol", &LockHitKajori::finalCol)
      .Field("lockAnimation", &LockHitKajori::lockAnimation)
      .Field("vilocity", &LockHitKajori::vilocity)
      .Field("particlePos", &LockHitKajori::particlePos)
      .Field("lockHitAudio", &LockHitKajori::lockHitAudio)
      .Field("nameOfAnimations", &LockHitKajori::nameOfAnimations)
      .Field("counter", &LockHitKajori::counter)
      .Field("chainSound", &LockHitKajori::chainSound)
      .Field("lockSound", &LockHitKajori::lockSound)
      .Operation("enableHit", &LockHitKajori::enableHit)
      .Check([](const LockHitKajori& lock) {
        // One spark spot per blow; one clip per blow plus the opening.
        std::string problem = ToolStrikes::TooFew("particlePos", lock.particlePos.size(), BlowsToOpen);
        // The clip list is examined only when the spark list passes, so a lock short of both
        // reports particlePos alone. The clips need 3 + 1 = 4 entries.
        return problem.empty() ? ToolStrikes::TooFew("nameOfAnimations", lock.nameOfAnimations.size(), BlowsToOpen + 1)
                               : problem;
      });
}

void LockHitKajori::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!ToolStrikes::IsStrikingPart(other)) return;
  // Only the magnitude matters here, so a sideways or upward blow counts as well as a downward
  // one.
  if (!(ToolStrikes::VelocityOf(vilocity).Magnitude() > MinSpeed) || !onetime) return;
  if (hitParticles) {
    // Blow one reads entry 0. Without a usable spot the sparks still play, at the place the
    // particle system already has.
    if (counter < static_cast<int>(particlePos.size()) && particlePos[counter])
      hitParticles->transform().SetPosition(particlePos[counter]->position());
    hitParticles->Play();
  }
  if (lockHitAudio) lockHitAudio->Play();
  // Must come before the increment: blows one to three play clips 0 to 2, which leaves clip 3 for
  // the opening.
  PlayClip(counter);
  ++counter;
  Invoke("enableHit", 1.0f);
  onetime = false;
}

void LockHitKajori::enableHit() {
  // Runs after the third blow too, so finalCol is triggered three times per lock.
  if (finalCol) finalCol->TriggerData();
  if (chainSound) chainSound->Play();
  // After the third blow counter is 3, which is also the index of the opening clip. onetime stays
  // false on this path, so an open lock takes no more blows.
  if (counter >= BlowsToOpen) {
    PlayClip(counter);
    if (lockSound) lockSound->Play();
  } else {
    onetime = true;
  }
}

void LockHitKajori::PlayClip(int entry) {
  // A short clip list was reported when the lock woke; the blow still counts without its clip.
  if (lockAnimation && entry < static_cast<int>(nameOfAnimations.size())) lockAnimation->Play(nameOfAnimations[entry]);
}
