/*
 * Passes the body of each colliding "PlayerMain" collider to one spring, and keeps no flag that
 * would stop a later contact from replacing it.
 */
#include "game/mechanics/attachments/hair_pluck_col.h"

#include "platform/engine/debug.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"

TF_REGISTER(HairPluckCol) { type.Base<tf::Behaviour>().Field("_Joint", &HairPluckCol::_Joint); }

void HairPluckCol::OnCollisionEnter2D(const tf::Collision2D& collision) {
  if (!collision.collider->CompareTag("PlayerMain")) return;
  tf::Debug::LogError("Coll");
  if (_Joint) _Joint->SetConnectedBody(collision.rigidbody);
}
