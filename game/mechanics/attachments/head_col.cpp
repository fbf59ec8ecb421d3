/*
 * Works as a latch with two states: onetime is true while the head is free, and _joint is set
 * while something hangs on it. The collision handler adds the hinge and clears onetime; the exit
 * trigger destroys the hinge and sets onetime again.
 */
#include "game/mechanics/attachments/head_col.h"

#include "game/mechanics/attachments/mouth_worms.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(HeadCol) {
  type.Base<tf::Behaviour>()
      .Field("_joint", &HeadCol::_joint)
      .Field("Detected", &HeadCol::Detected)
      .Field("onetime", &HeadCol::onetime);
}

void HeadCol::OnCollisionEnter2D(const tf::Collision2D& collision) {
  if (!onetime || !collision.collider->CompareTag("Sticky") || !collision.rigidbody) return;
  onetime = false;
  auto* hinge = gameObject().AddComponent<tf::HingeJoint2D>();
  hinge->anchor = {0, 0};
  hinge->SetConnectedBody(collision.rigidbody);
  _joint = hinge;
  // Searches upward from the object that was hit, so contact with a child part still finds the
  // worm's list.
  Detected = collision.gameObject().GetComponentInParent<MouthWorms>();
  // Without a list the hook still holds; only the retagging is skipped.
  if (!Detected) return;
  // The first part stays what it was (it is what a goal counts); the rest is just worm.
  for (size_t i = 1; i < Detected->_Objs.size(); ++i)
    if (const auto& part = Detected->_Objs[i]) part->SetTag("Untagged");
}

void HeadCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!_joint || !other.CompareTag("Finish")) return;
  tf::Destroy(_joint.get());
  // Cleared along with the hinge, so another "Finish" contact does nothing until the next hook.
  _joint = nullptr;
  onetime = true;
}
