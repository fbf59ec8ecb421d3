/*
 * Snaps a striking part into a fixed place and reports the hit 1 s later. OnTriggerEnter2D strips
 * the part's hinge components, places it, makes its body static and clears onetime; MoveObject,
 * scheduled by name, sets onetime again and tells nailHitLevel. Contacts during that second are
 * ignored.
 */
#include "game/mechanics/tool_strikes/charge_mobile_col.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/drag/hinge_joint_disable.h"
#include "game/mechanics/tool_strikes/nail_hit_level.h"
#include "game/mechanics/tool_strikes/tool_strike.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(ChargeMobileCol) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &ChargeMobileCol::onetime)
      .Field("nailHitLevel", &ChargeMobileCol::nailHitLevel)
      .Field("cutSound", &ChargeMobileCol::cutSound)
      .Operation("MoveObject", &ChargeMobileCol::MoveObject);
}

namespace {
// Where the plug sits in the socket, local to the plug's parent.
constexpr tf::Vector3 PluggedIn{5.630002f, 0, 0};
}  // namespace

void ChargeMobileCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!ToolStrikes::IsStrikingPart(other) || !onetime) return;
  HapticPulse::IfEnabled(&gameObject());
  Invoke("MoveObject", 1.0f);
  if (cutSound) cutSound->Play();
  tf::GameObject& plug = other.gameObject();
  if (auto* pressGate = plug.GetComponent<HingeJointDisable>()) tf::Destroy(pressGate);
  // A hinge left on the plug would go on tying it to its anchor.
  if (auto* hinge = plug.GetComponent<tf::HingeJoint2D>()) tf::Destroy(hinge);
  plug.transform().SetLocalPosition(PluggedIn);
  // Gravity and forces do not move a static body, so the plug stays where the line above put it.
  if (auto* body = plug.GetComponent<tf::Rigidbody2D>()) body->SetBodyType(tf::RigidbodyType2D::Static);
  onetime = false;
}

void ChargeMobileCol::MoveObject() {
  // Armed again before the hit is reported, so this spot can take another strike.
  onetime = true;
  if (nailHitLevel) nailHitLevel->NailHit();
}
