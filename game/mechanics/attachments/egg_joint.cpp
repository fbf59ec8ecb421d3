/*
 * A knock by a "Player" collider destroys the holding hinges and turns the egg's own object into a
 * draggable. The flag onetime is cleared on the way, so later knocks change nothing, and the
 * registered check reports an egg with too few hinges in its level data.
 */
#include "game/mechanics/attachments/egg_joint.h"

#include <algorithm>
#include <string>

#include "game/mechanics/attachments/run_time_dragger.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"

namespace {
constexpr size_t JointsHeld = 2;
constexpr float EggFollowSpeed = 8;
}  // namespace

TF_REGISTER(EggJoint) {
  type.Base<tf::Behaviour>()
      .Field("hingeJoints", &EggJoint::hingeJoints)
      .Field("_Target", &EggJoint::_Target)
      .Field("onetime", &EggJoint::onetime)
      .Check([](const EggJoint& egg) {
        // An egg held by one joint would swing loose instead of cracking open.
        if (egg.hingeJoints.size() >= JointsHeld) return std::string();
        return "expected at least " + std::to_string(JointsHeld) + " entries in \"hingeJoints\", found " +
               std::to_string(egg.hingeJoints.size());
      });
}

void EggJoint::OnCollisionEnter2D(const tf::Collision2D& collision) {
  if (!onetime || !collision.collider->CompareTag("Player")) return;
  // The smaller of the two counts keeps a short list in range. With three joints listed, only
  // entries 0 and 1 are destroyed and the third stays.
  for (size_t i = 0; i < std::min(JointsHeld, hingeJoints.size()); ++i)
    if (hingeJoints[i]) tf::Destroy(hingeJoints[i].get());
  onetime = false;
  if (_Target) _Target->SetActive(true);
  // The egg may already carry a dragger from the level; that one is reused, and its speed and
  // indicator are overwritten.
  ObjDragger& dragger = Mechanics::EnsureDragger(gameObject());
  dragger.speed = EggFollowSpeed;
  dragger.clickCircle = _Target;
}
