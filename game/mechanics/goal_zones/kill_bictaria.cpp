/*
 * Swaps the capsule for its fluid when a "Col" collider arrives, stops the dragging and starts the
 * win sequence. Scene references are optional: each is tested, so a level may leave some unset.
 */
#include "game/mechanics/goal_zones/kill_bictaria.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/animator.h"
#include "platform/tween/tween.h"

TF_REGISTER(KillBictaria) {
  type.Base<tf::Behaviour>()
      .Field("Capsule", &KillBictaria::Capsule)
      .Field("Fluid", &KillBictaria::Fluid)
      .Field("WaterParticle", &KillBictaria::WaterParticle)
      .Field("gems", &KillBictaria::gems);
}

void KillBictaria::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("Col")) return;
  if (Fluid) Fluid->SetActive(true);
  if (WaterParticle) tf::Tweens::Scale(WaterParticle->transform(), 1.0f, 0.5f);
  if (Capsule) Capsule->SetActive(false);
  HapticPulse::IfEnabled(&gameObject());
  // Clearing the tag makes this a one-time event per object, since a later entry fails the first
  // test.
  other.gameObject().SetTag("Untagged");
  Mechanics::DeactivateDragger();
  if (gems) gems->SetBool("idel", true);
  Mechanics::StartLevelComp(*this);
}
