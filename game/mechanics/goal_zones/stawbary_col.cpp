/*
 * Plays feedback, shrinks and counts each "PlayerMain" item that enters while onetime is true.
 */
#include "game/mechanics/goal_zones/stawbary_col.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/tween/tween.h"

TF_REGISTER(StawbaryCol) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &StawbaryCol::onetime)
      .Field("Compcounter", &StawbaryCol::Compcounter)
      .Field("counter", &StawbaryCol::counter)
      .Field("SwapSound", &StawbaryCol::SwapSound);
}

void StawbaryCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("PlayerMain") || !onetime) return;
  if (SwapSound) SwapSound->Play();
  HapticPulse::IfEnabled(&gameObject());
  tf::Tweens::Scale(other.transform(), 0.7f, 0.5f);
  other.gameObject().SetTag("Untagged");
  // Equality completes the level on a single count: with Compcounter 3, the third item does and
  // the fourth does not, though it is still shrunk and counted.
  if (++counter == Compcounter) Mechanics::CompleteLevel(*this);
}
