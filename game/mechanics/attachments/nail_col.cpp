/*
 * The first "Player" collision that brings a body forms a chain: one hinge joins nail and tool,
 * the other takes the nail's own body. The joints and pictures are independent of each other, so
 * an unset one is skipped and the rest still act.
 */
#include "game/mechanics/attachments/nail_col.h"

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/tween/tween.h"

TF_REGISTER(NailCol) {
  type.Base<tf::Behaviour>()
      .Field("_joint", &NailCol::_joint)
      .Field("Other_joint", &NailCol::Other_joint)
      .Field("RotateImage", &NailCol::RotateImage)
      .Field("RotateImage1", &NailCol::RotateImage1)
      .Field("onetime", &NailCol::onetime);
}

void NailCol::OnCollisionEnter2D(const tf::Collision2D& collision) {
  // A tool without a body is refused before onetime is cleared, so the nail can still catch the
  // next one.
  if (!onetime || !collision.collider->CompareTag("Player") || !collision.rigidbody) return;
  if (_joint) {
    _joint->SetEnabled(true);
    _joint->SetConnectedBody(collision.rigidbody);
  }
  if (Other_joint) Other_joint->SetConnectedBody(GetComponent<tf::Rigidbody2D>());
  onetime = false;
  if (RotateImage) tf::Tweens::LocalRotate(RotateImage->transform(), {0, 0, 12}, 0.3f);
  if (RotateImage1) tf::Tweens::LocalRotate(RotateImage1->transform(), {0, 0, -4}, 0.3f);
}
