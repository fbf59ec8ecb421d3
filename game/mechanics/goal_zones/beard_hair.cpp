/*
 * Counts "PlayerMain" items entering the zone and lets each fall under physics as it scales to
 * 0.8. Reaching the threshold pulses and completes the level, so the eleventh hair does neither.
 */
#include "game/mechanics/goal_zones/beard_hair.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/tween/tween.h"

TF_REGISTER(BeardHair) { type.Base<tf::Behaviour>().Field("COunt", &BeardHair::COunt); }

namespace {
constexpr int HairsToWin = 12;
}

void BeardHair::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("PlayerMain")) return;
  tf::GameObject& hair = other.gameObject();
  ++COunt;
  if (auto* body = hair.GetComponent<tf::Rigidbody2D>()) body->SetBodyType(tf::RigidbodyType2D::Dynamic);
  tf::Tweens::Scale(hair.transform(), 0.8f, 1.5f);
  if (auto* box = hair.GetComponent<tf::BoxCollider2D>()) box->SetEnabled(false);
  // Without the tag the hair fails the test above, so another of its colliders cannot count it
  // twice.
  hair.SetTag("Untagged");
  if (COunt >= HairsToWin) {
    HapticPulse::IfEnabled(&gameObject());
    Mechanics::CompleteLevel(*this);
  }
}
