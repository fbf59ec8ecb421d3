/*
 * Enables the hinge and connects it to the tool's body, then clears onetime to end the catching. A
 * collider without a body is passed over and leaves the ring ready for the next.
 */
#include "game/mechanics/attachments/ring_col.h"

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(RingCol) {
  type.Base<tf::Behaviour>().Field("_joint", &RingCol::_joint).Field("onetime", &RingCol::onetime);
}

void RingCol::OnCollisionEnter2D(const tf::Collision2D& collision) {
  if (!onetime || !collision.collider->CompareTag("Player") || !collision.rigidbody) return;
  if (_joint) {
    _joint->SetEnabled(true);
    _joint->SetConnectedBody(collision.rigidbody);
  }
  onetime = false;
}
