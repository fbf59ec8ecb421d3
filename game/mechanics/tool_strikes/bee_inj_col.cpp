/*
 * Turns the first contact with a striking part into a win 1 s later. The handler clears onetime,
 * starts the effects, fixes the sting in place and schedules levelComplete by its registered name.
 */
#include "game/mechanics/tool_strikes/bee_inj_col.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/tool_strikes/tool_strike.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"

TF_REGISTER(BeeInjCol) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &BeeInjCol::onetime)
      .Field("_Col", &BeeInjCol::_Col)
      .Field("CrySound", &BeeInjCol::CrySound)
      .Field("blood", &BeeInjCol::blood)
      .Operation("levelComplete", &BeeInjCol::levelComplete);
}

void BeeInjCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!ToolStrikes::IsStrikingPart(other) || !onetime) return;
  HapticPulse::IfEnabled(&gameObject());
  onetime = false;
  if (blood) blood->SetActive(true);
  if (CrySound) CrySound->Play();
  if (_Col) {
    // As a child of this spot the sting moves along with it; with its collider off, the stuck
    // sting makes no more contacts.
    _Col->transform().SetParent(&transform());
    _Col->SetEnabled(false);
  }
  Invoke("levelComplete", 1.0f);
}

void BeeInjCol::levelComplete() { Mechanics::CompleteLevel(*this); }
