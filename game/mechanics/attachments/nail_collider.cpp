/*
 * Swaps which joint is in use: on the one accepted arrival the spring is given a null body, then
 * the hinge gets the item's attached body. The flag is spent even if either joint is unset.
 */
#include "game/mechanics/attachments/nail_collider.h"

#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"

TF_REGISTER(NailCollider) {
  type.Base<tf::Behaviour>()
      .Field("Connector", &NailCollider::Connector)
      .Field("HingeConnector", &NailCollider::HingeConnector)
      .Field("onetime", &NailCollider::onetime);
}

void NailCollider::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!onetime || !other.CompareTag("PlayerMain")) return;
  onetime = false;
  if (Connector) Connector->SetConnectedBody(nullptr);
  if (HingeConnector) HingeConnector->SetConnectedBody(other.attachedRigidbody());
}
