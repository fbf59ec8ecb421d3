/*
 * Plays feedback for each "PlayerMain" item, hands it to the goal's sink and completes the level
 * when the count equals Compcounter.
 */
#include "game/mechanics/goal_zones/stone_collider.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/goal_zones/goal_sink.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"

TF_REGISTER(StoneCollider) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &StoneCollider::onetime)
      .Field("Compcounter", &StoneCollider::Compcounter)
      .Field("counter", &StoneCollider::counter)
      .Field("ClikeSound", &StoneCollider::ClikeSound);
}

void StoneCollider::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("PlayerMain") || !onetime) return;
  if (ClikeSound) ClikeSound->Play();
  HapticPulse::IfEnabled(&gameObject());
  // The sink leaves the item pressable, so it can be pulled out and brought back; without its tag
  // it is not counted again.
  other.gameObject().SetTag("Untagged");
  GoalSink::Take(gameObject(), other.gameObject());
  if (++counter == Compcounter) Mechanics::CompleteLevel(*this);
}
