/*
 * Reacts to a "Col" collider by cutting its spring, shrinking it to nothing, then growing the
 * organ, while the level is completed at once rather than after the tweens.
 */
#include "game/mechanics/goal_zones/baby_cell.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/tween/tween.h"

TF_REGISTER(BabyCell) { type.Base<tf::Behaviour>().Field("Organ", &BabyCell::Organ); }

void BabyCell::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("Col")) return;
  tf::GameObject& cell = other.gameObject();
  if (auto* spring = cell.GetComponent<tf::SpringJoint2D>()) tf::Destroy(spring);
  // The callback captures this copy, not the component, and tests it again when the shrink ends.
  tf::Ref<tf::GameObject> organ = Organ;
  tf::Tweens::Scale(cell.transform(), 0.0f, 0.5f).OnComplete([organ] {
    if (organ) tf::Tweens::Scale(organ->transform(), 2.0f, 0.5f);
  });
  HapticPulse::IfEnabled(&gameObject());
  cell.SetTag("Untagged");
  Mechanics::CompleteLevel(*this);
}
