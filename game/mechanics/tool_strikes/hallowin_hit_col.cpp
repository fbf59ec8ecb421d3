/*
 * Turns hammer hits into a three-step break-up of this object. OnTriggerEnter2D filters the
 * entering collider, tests the hammer's velocity, shows the next piece and clears onetime;
 * MoveObject, a second later, sets onetime again and reports to nailHitLevel. hitCounter links the
 * blows, as it picks both the piece to show and the moment of the final break.
 */
#include "game/mechanics/tool_strikes/hallowin_hit_col.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/tool_strikes/nail_hit_level.h"
#include "game/mechanics/tool_strikes/tool_strike.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animation.h"
#include "platform/render/sprite_renderer.h"
#include "sdk/core/number_text.h"

namespace {
constexpr float MinSpeed = 15;
constexpr int BlowsToSmash = 3;
}  // namespace

TF_REGISTER(HallowinHitCol) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &HallowinHitCol::onetime)
      .Field("nailHitLevel", &HallowinHitCol::nailHitLevel)
      .Field("cutSound", &HallowinHitCol::cutSound)
      .Field("hitObjects", &HallowinHitCol::hitObjects)
      .Field("hammer", &HallowinHitCol::hammer)
      .Field("hitCounter", &HallowinHitCol::hitCounter)
      .Operation("MoveObject", &HallowinHitCol::MoveObject)
      .Check([](const HallowinHitCol& pumpkin) {
        return ToolStrikes::TooFew("hitObjects", pumpkin.hitObjects.size(), BlowsToSmash);
      });
}

void HallowinHitCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!ToolStrikes::IsStrikingPart(other)) return;
  const tf::Vector2 v = ToolStrikes::VelocityOf(hammer);
  tf::Debug::Log(Monetization::FormatNumber(v.y) + "  " + Monetization::FormatNumber(v.Magnitude()));
  // Direction and speed must both fit, and the speed limit itself is excluded: (9, -12) has
  // magnitude 15 and is refused, while (9, -13), about 15.8, counts.
  if (!onetime || !(v.y < 0) || !(v.Magnitude() > MinSpeed)) return;
  HapticPulse::IfEnabled(&gameObject());
  Invoke("MoveObject", 1.0f);
  // Runs before the increment, so blow one shows entry 0 and blow two entry 1.
  Show(hitCounter, true);
  ++hitCounter;
  if (cutSound) cutSound->Play();
  if (hitCounter >= BlowsToSmash) {
    // Only the collider and the sprite are switched off; the object stays active and the
    // MoveObject scheduled above still has its count to deliver.
    if (auto* collider = GetComponent<tf::Collider2D>()) collider->SetEnabled(false);
    if (auto* sprite = GetComponent<tf::SpriteRenderer>()) sprite->SetEnabled(false);
    // Hides the whole list first, entries past the third included, so the piece shown next is the
    // only one left.
    for (int i = 0; i < static_cast<int>(hitObjects.size()); ++i) Show(i, false);
    Show(BlowsToSmash - 1, true);
  } else if (auto* animation = GetComponent<tf::Animation>()) {
    animation->Play();
  }
  onetime = false;
}

void HallowinHitCol::MoveObject() {
  onetime = true;
  // Called for every accepted blow, so one smashed target adds three to the level's currentHit.
  if (nailHitLevel) nailHitLevel->NailHit();
}

void HallowinHitCol::Show(int entry, bool shown) {
  if (entry >= 0 && entry < static_cast<int>(hitObjects.size()) && hitObjects[entry])
    hitObjects[entry]->SetActive(shown);
}
