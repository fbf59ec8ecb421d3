/*
 * Releases the pick's load when a "PlayerMain" collider enters the plate, then lets the gem count
 * kept by ToothPick decide the win.
 */
#include "game/mechanics/goal_zones/tooth_pick_controller.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/goal_zones/tooth_pick.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(ToothPickController) {
  type.Base<tf::Behaviour>()
      .Field("ToothPick", &ToothPickController::ToothPick)
      .Field("onetime", &ToothPickController::onetime)
      .Operation("CallLevelComplete", &ToothPickController::CallLevelComplete);
}

namespace {
constexpr int GemsToWin = 8;
}

void ToothPickController::OnTriggerEnter2D(tf::Collider2D& other) {
  tf::Debug::Log("I am called");
  if (!other.CompareTag("PlayerMain") || !ToothPick) return;
  tf::Transform& pick = ToothPick->transform();
  // This visits direct children only, and the body must sit on the child itself. ToothPick parents
  // holders straight under the pick, which puts them within reach.
  for (int i = 0; i < pick.childCount(); ++i)
    if (auto* body = pick.GetChild(i)->gameObject().GetComponent<tf::Rigidbody2D>())
      body->SetBodyType(tf::RigidbodyType2D::Dynamic);
  // The count must match exactly: arriving with 7 drops the gems without a win. onetime starts
  // false here and latches to true, so a later entry cannot complete the level again.
  if (ToothPick->currentGems == GemsToWin && !onetime) {
    HapticPulse::IfEnabled(&gameObject());
    onetime = true;
    CallLevelComplete();
  }
}

void ToothPickController::CallLevelComplete() { Mechanics::CompleteLevel(*this); }
