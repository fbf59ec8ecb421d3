/*
 * Hands control from dragging the syringe to pressing its plunger, in one step, when the needle's
 * striking part enters. Dragging is shut down first, then the indicator, the plunger's behaviour
 * and its collider are switched on.
 */
#include "game/mechanics/tool_strikes/inj_col.h"

#include "game/mechanics/conventions.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "game/mechanics/tool_strikes/syringe_push.h"
#include "game/mechanics/tool_strikes/tool_strike.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"

TF_REGISTER(InjCol) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &InjCol::onetime)
      .Field("Syringe", &InjCol::Syringe)
      .Field("PushIndi", &InjCol::PushIndi)
      .Field("_SyringePush", &InjCol::_SyringePush)
      .Field("_Col", &InjCol::_Col)
      .Field("EnteringSound", &InjCol::EnteringSound);
}

void InjCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!ToolStrikes::IsStrikingPart(other) || !onetime) return;
  // This class never sets it back, so a needle that enters again neither replays the sound nor
  // repeats the hand-over.
  onetime = false;
  if (EnteringSound) EnteringSound->Play();
  if (Syringe) Syringe->SetEnabled(false);
  Mechanics::DeactivateDragger();
  if (PushIndi) PushIndi->SetActive(true);
  if (_SyringePush) _SyringePush->SetEnabled(true);
  if (_Col) _Col->SetEnabled(true);
}
