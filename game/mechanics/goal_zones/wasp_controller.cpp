/*
 * Plays out the single blow that ends the level, from the sound to the completion call. onetime
 * starts true and is spent by the first "Col" hit, so later contacts change nothing.
 */
#include "game/mechanics/goal_zones/wasp_controller.h"

#include "game/mechanics/conventions.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/tween/tween.h"

TF_REGISTER(WaspController) {
  type.Base<tf::Behaviour>()
      .Field("WaspWings", &WaspController::WaspWings)
      .Field("BodyParts", &WaspController::BodyParts)
      .Field("Blood", &WaspController::Blood)
      .Field("BeeSmashSound", &WaspController::BeeSmashSound)
      .Field("onetime", &WaspController::onetime);
}

void WaspController::OnCollisionEnter2D(const tf::Collision2D& collision) {
  // When the hitter has a rigidbody, the tag is read from that body's object, so a swatter with
  // colliders on child objects is recognised by the tag beside its body.
  tf::GameObject* hitter = collision.rigidbody ? &collision.rigidbody->gameObject() : &collision.gameObject();
  if (!onetime || !hitter->CompareTag("Col")) return;
  if (BeeSmashSound) BeeSmashSound->Play();
  onetime = false;
  for (const auto& wing : WaspWings)
    if (wing) {
      // The object and its transform are separate tween targets, so both are passed to stop tweens
      // started on either.
      tf::Tweens::Kill(wing.get());
      tf::Tweens::Kill(&wing->transform());
    }
  for (const auto& part : BodyParts) {
    if (!part) continue;
    if (auto* body = part->GetComponent<tf::Rigidbody2D>()) tf::Destroy(body);
    if (auto* circle = part->GetComponent<tf::CircleCollider2D>()) tf::Destroy(circle);
  }
  if (Blood) Blood->SetActive(true);
  Mechanics::CompleteLevel(*this);
}
