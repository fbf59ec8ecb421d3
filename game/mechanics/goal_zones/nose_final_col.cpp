/*
 * Detaches each "PlayerMain" item that enters, gives it physics of its own and counts it; the
 * count that equals Compcounter closes the zone and completes the level.
 */
#include "game/mechanics/goal_zones/nose_final_col.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(NoseFinalCol) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &NoseFinalCol::onetime)
      .Field("Compcounter", &NoseFinalCol::Compcounter)
      .Field("counter", &NoseFinalCol::counter);
}

void NoseFinalCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("PlayerMain") || !onetime) return;
  tf::GameObject& item = other.gameObject();
  HapticPulse::IfEnabled(&gameObject());
  item.SetTag("Untagged");
  // Passing true keeps the world pose, so the item does not jump when it leaves its parent.
  item.transform().SetParent(nullptr, true);
  // Adds a body only when the item lacks one; an existing body keeps its settings.
  if (!item.GetComponent<tf::Rigidbody2D>()) item.AddComponent<tf::Rigidbody2D>();
  if (auto* circle = item.GetComponent<tf::CircleCollider2D>()) circle->SetIsTrigger(false);
  if (++counter == Compcounter) {
    onetime = false;
    Mechanics::CompleteLevel(*this);
  }
}
