/*
 * Releases a screw in two stages: OnTriggerEnter2D accepts the tip and starts the clip and sound,
 * and screwFall, a second later, lets the body fall and reports to screwFreeLevel. Arrival alone
 * is enough, as no speed is tested.
 */
#include "game/mechanics/tool_strikes/screw_driver_col.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/tool_strikes/free_screw_cat_level.h"
#include "game/mechanics/tool_strikes/tool_strike.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animation.h"

TF_REGISTER(ScrewDriverCol) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &ScrewDriverCol::onetime)
      .Field("screwFreeLevel", &ScrewDriverCol::screwFreeLevel)
      .Field("cutSound", &ScrewDriverCol::cutSound)
      .Operation("screwFall", &ScrewDriverCol::screwFall);
}

void ScrewDriverCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!ToolStrikes::IsStrikingPart(other) || !onetime) return;
  HapticPulse::IfEnabled(&gameObject());
  Invoke("screwFall", 1.0f);
  if (auto* animation = GetComponent<tf::Animation>()) animation->Play();
  if (cutSound) cutSound->Play();
  // Covers the second before screwFall destroys the collider; without it, a tip that re-enters
  // meanwhile would schedule another fall and count the same screw twice.
  onetime = false;
}

void ScrewDriverCol::screwFall() {
  if (auto* collider = GetComponent<tf::Collider2D>()) tf::Destroy(collider);
  if (auto* body = GetComponent<tf::Rigidbody2D>()) body->SetBodyType(tf::RigidbodyType2D::Dynamic);
  if (screwFreeLevel) screwFreeLevel->NailHit();
}
