/*
 * Gives gravity to a "PlayerMain" object entering the zone and completes the level when enough
 * have entered.
 */
#include "game/mechanics/goal_zones/turnip_out.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(TurnipOut) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &TurnipOut::onetime)
      .Field("Compcounter", &TurnipOut::Compcounter)
      .Field("counter", &TurnipOut::counter)
      .Operation("CallLevelComplete", &TurnipOut::CallLevelComplete);
}

void TurnipOut::OnTriggerEnter2D(tf::Collider2D& other) {
  // onetime acts as an enabling switch that this class never clears; the tag change below is what
  // stops one turnip counting twice.
  if (!other.CompareTag("PlayerMain") || !onetime) return;
  if (tf::Rigidbody2D* body = other.attachedRigidbody()) body->SetGravityScale(1);
  HapticPulse::IfEnabled(&gameObject());
  other.gameObject().SetTag("Untagged");
  // With Compcounter at 1 the first turnip wins, and a second raises counter to 2 and completes
  // nothing.
  if (++counter == Compcounter) CallLevelComplete();
}

void TurnipOut::CallLevelComplete() { Mechanics::CompleteLevel(*this); }
