#include "game/mechanics/attachments/bud_col.h"

#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(BudCol) { type.Base<tf::Behaviour>(); }

void BudCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("Sticky")) return;
  tf::GameObject& item = other.gameObject();
  item.SetTag("PlayerMain");
  if (auto* hinge = item.GetComponent<tf::HingeJoint2D>()) tf::Destroy(hinge);
  if (auto* body = item.GetComponent<tf::Rigidbody2D>()) tf::Destroy(body);
  // Without a body of its own the item's collider joins the bud's body, so it follows the bud
  // exactly and enters goal zones with it.
  item.transform().SetParent(&transform(), true);
}
