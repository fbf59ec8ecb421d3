/*
 * Cuts hairs on collision and completes the level at the twentieth. A hair that was hit loses both
 * its collider and its tag, so it cannot be counted again.
 */
#include "game/mechanics/goal_zones/trimmer_head_shave.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(TrimmerHeadShave) {
  type.Base<tf::Behaviour>()
      .Field("trimHairs", &TrimmerHeadShave::trimHairs)
      .Operation("CallLevelComplete", &TrimmerHeadShave::CallLevelComplete);
}

namespace {
constexpr int HairsToWin = 20;
}

void TrimmerHeadShave::OnCollisionEnter2D(const tf::Collision2D& collision) {
  tf::Collider2D* hair = collision.collider;
  if (!hair || !hair->CompareTag("PlayerMain")) return;
  // The hinge and body are looked up on the parent, not on the object that was hit. A hair without
  // a parent skips this step but still counts.
  if (tf::Transform* parent = hair->transform().parent()) {
    if (auto* hinge = parent->gameObject().GetComponent<tf::HingeJoint2D>()) hinge->SetEnabled(false);
    if (auto* body = parent->gameObject().GetComponent<tf::Rigidbody2D>()) body->SetMass(5);
  }
  hair->SetEnabled(false);
  hair->gameObject().SetTag("Untagged");
  HapticPulse::IfEnabled(&gameObject());
  // Equality holds for one value of the rising count: 19 does nothing, 20 completes, and 21 cuts a
  // hair without completing again.
  if (++trimHairs == HairsToWin) CallLevelComplete();
}

void TrimmerHeadShave::CallLevelComplete() { Mechanics::CompleteLevel(*this); }
