/*
 * Switches the scene from the dragged frog to the animated one when a "PlayerMain" item arrives,
 * and counts the arrival. The one that reaches Compcounter closes the zone, ends dragging at once
 * and schedules the win.
 */
#include "game/mechanics/goal_zones/kiss_me.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"

TF_REGISTER(KissMe) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &KissMe::onetime)
      .Field("Compcounter", &KissMe::Compcounter)
      .Field("counter", &KissMe::counter)
      .Field("GirlAnim", &KissMe::GirlAnim)
      .Field("FrogAnimated", &KissMe::FrogAnimated)
      .Field("RagDollFrog", &KissMe::RagDollFrog)
      .Operation("ShowLevelComplete", &KissMe::ShowLevelComplete);
}

void KissMe::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("PlayerMain") || !onetime) return;
  HapticPulse::IfEnabled(&gameObject());
  if (GirlAnim) {
    // Stopping the animator would leave its last frame visible, so the sprite on the same object
    // is hidden too.
    GirlAnim->SetEnabled(false);
    if (auto* sprite = GirlAnim->GetComponent<tf::SpriteRenderer>()) sprite->SetEnabled(false);
  }
  if (RagDollFrog) RagDollFrog->SetActive(false);
  if (FrogAnimated) FrogAnimated->SetActive(true);
  other.gameObject().SetTag("Untagged");
  if (++counter == Compcounter) {
    onetime = false;
    Mechanics::DeactivateDragger();
    // Scheduled by name, so this string must stay in step with the operation registered above.
    Invoke("ShowLevelComplete", 1.0f);
  }
}

void KissMe::ShowLevelComplete() { Mechanics::StartLevelComp(*this); }
