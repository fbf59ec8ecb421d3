/*
 * Frees a honeycomb piece from the stick when it enters, then re-arms the stick after a delay. The
 * trigger starts a sequence, which does its work up to the wait and finishes one second later.
 */
#include "game/mechanics/goal_zones/honey_final_col.h"

#include "game/flow/haptic_pulse.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"

TF_REGISTER(HoneyFinalCol) {
  type.Base<tf::Behaviour>()
      .Field("_stickCol", &HoneyFinalCol::_stickCol)
      .Field("_stickJoint", &HoneyFinalCol::_stickJoint)
      .Field("onetime", &HoneyFinalCol::onetime);
}

namespace {

// The stick's behaviour belongs to another family; it is re-armed through its registered field
// so that the jar works with whichever stick the level carries.
void Rearm(tf::Behaviour& stick) {
  // typeid on a reference to a polymorphic object yields its dynamic type, so the lookup finds the
  // concrete stick's fields.
  const tf::TypeInfo* info = tf::TypeRegistry::Find(std::type_index(typeid(stick)));
  const tf::FieldInfo* field = info ? info->FindField("onetime") : nullptr;
  if (!field) {
    tf::Debug::LogError(stick.gameObject().name() + ": the honey jar's stick has no \"onetime\" to re-arm");
    return;
  }
  tf::ReadContext ctx(stick.gameObject().name());
  field->read(stick, true, ctx);
}

}  // namespace

void HoneyFinalCol::OnTriggerEnter2D(tf::Collider2D& other) {
  // "BeeHoneyComb" pieces are taken whatever onetime says; "HoneyComb" pieces need it true.
  if (other.CompareTag("BeeHoneyComb") || (other.CompareTag("HoneyComb") && onetime))
    StartSequence(TakePiece(&other.gameObject()));
}

tf::Sequence HoneyFinalCol::TakePiece(tf::Ref<tf::GameObject> piece) {
  if (_stickJoint) _stickJoint->SetConnectedBody(nullptr);
  HapticPulse::IfEnabled(&gameObject());
  // Untagged before the wait, so re-entering during that second starts no second sequence.
  if (piece) piece->SetTag("Untagged");
  co_await tf::WaitSeconds(1.0f);
  if (_stickCol) Rearm(*_stickCol);
}
