/*
 * Joins a pipe's end to mouthBody when the striking part arrives, then plays out the result on
 * timers. OnTriggerEnter2D places the link, connects and enables its hinge, starts the sound and
 * schedules three operations: one shows the water, one reports to nailHitLevel, one stops the
 * sound. onetime is never set again, so a pipe reports once.
 */
#include "game/mechanics/tool_strikes/water_level_col.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/tool_strikes/nail_hit_level.h"
#include "game/mechanics/tool_strikes/tool_strike.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(WaterLevelCol) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &WaterLevelCol::onetime)
      .Field("nailHitLevel", &WaterLevelCol::nailHitLevel)
      .Field("waterSound", &WaterLevelCol::waterSound)
      .Field("waterObject", &WaterLevelCol::waterObject)
      .Field("mouthBody", &WaterLevelCol::mouthBody)
      .Field("pipeLastPoint", &WaterLevelCol::pipeLastPoint)
      .Field("pipeLastPos", &WaterLevelCol::pipeLastPos)
      .Operation("MoveObject", &WaterLevelCol::MoveObject)
      .Operation("makeLevelComplete", &WaterLevelCol::makeLevelComplete)
      .Operation("stopSound", &WaterLevelCol::stopSound);
}

void WaterLevelCol::OnTriggerEnter2D(tf::Collider2D& other) {
  tf::Debug::Log("I came 0 " + gameObject().name());
  if (!ToolStrikes::IsStrikingPart(other) || !onetime) return;
  HapticPulse::IfEnabled(&gameObject());
  // Position, connected body and enabling follow in that order, so the hinge starts to act only
  // with its final place and partner. Without pipeLastPos the link is joined where it hangs.
  if (pipeLastPoint) {
    if (pipeLastPos) {
      const tf::Vector3 at = pipeLastPos->position();
      // Teleport the link's body too, so the hinge is built where the link now sits.
      if (auto* link = pipeLastPoint->attachedRigidbody())
        link->SetPosition({at.x, at.y});
      else
        pipeLastPoint->transform().SetPosition(at);
    }
    pipeLastPoint->SetConnectedBody(mouthBody.get());
    // Level data may keep the hinge off until now, so that the pipe's end hangs free of the world.
    pipeLastPoint->SetEnabled(true);
  }
  if (waterSound) waterSound->Play();
  // Timers run from the moment of contact: water shows at 0.5 s, the count comes at 1 s and the
  // sound stops at 4 s. If this count reaches totalHit, NailHitLevel adds its own second and
  // completes the level at 2 s, with the stop still pending.
  Invoke("makeLevelComplete", 1.0f);
  Invoke("MoveObject", 0.5f);
  Invoke("stopSound", 4.0f);
  onetime = false;
}

void WaterLevelCol::MoveObject() {
  if (waterObject) waterObject->SetActive(true);
}

void WaterLevelCol::makeLevelComplete() {
  if (nailHitLevel) nailHitLevel->NailHit();
}

void WaterLevelCol::stopSound() {
  if (waterSound) waterSound->Stop();
}
