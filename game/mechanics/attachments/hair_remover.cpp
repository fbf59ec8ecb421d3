/*
 * Hands the arriving item's attached body to the spring, disarming itself first so that later
 * arrivals leave the joint alone.
 */
#include "game/mechanics/attachments/hair_remover.h"

#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"

TF_REGISTER(HairRemover) {
  type.Base<tf::Behaviour>().Field("Connector", &HairRemover::Connector).Field("onetime", &HairRemover::onetime);
}

void HairRemover::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!onetime || !other.CompareTag("PlayerMain")) return;
  // Spent even when no Connector is set.
  onetime = false;
  if (Connector) Connector->SetConnectedBody(other.attachedRigidbody());
}
