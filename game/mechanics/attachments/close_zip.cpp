/*
 * Changes the touched tooth itself: its box collider stops being a trigger and its body becomes
 * dynamic, each only if the tooth has one. Nothing is remembered here between contacts.
 */
#include "game/mechanics/attachments/close_zip.h"

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(CloseZip) { type.Base<tf::Behaviour>(); }

void CloseZip::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("zip")) return;
  tf::GameObject& tooth = other.gameObject();
  if (auto* box = tooth.GetComponent<tf::BoxCollider2D>()) box->SetIsTrigger(false);
  if (auto* body = tooth.GetComponent<tf::Rigidbody2D>()) body->SetBodyType(tf::RigidbodyType2D::Dynamic);
}
