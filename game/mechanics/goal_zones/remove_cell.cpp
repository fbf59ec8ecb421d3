/*
 * Fires its event for the first "PlayerMain" arrival; onetime is set beforehand, so handlers
 * already see it as done.
 */
#include "game/mechanics/goal_zones/remove_cell.h"

#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"

TF_REGISTER(RemoveCell) {
  type.Base<tf::Behaviour>().Field("onetime", &RemoveCell::onetime).Field("onDetect", &RemoveCell::onDetect);
}

void RemoveCell::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("PlayerMain") || onetime) return;
  onetime = true;
  onDetect.Invoke();
}
