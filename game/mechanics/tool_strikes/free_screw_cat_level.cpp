/*
 * Counts loosened screws and, once the count reaches totalHit, plays out the win. NailHit does the
 * counting and the release of the board; levelComplete runs from its one-second Invoke and only
 * hands over to Mechanics.
 */
#include "game/mechanics/tool_strikes/free_screw_cat_level.h"

#include "game/mechanics/conventions.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/rigidbody_2d.h"

TF_REGISTER(FreeScrewCatLevel) {
  type.Base<tf::Behaviour>()
      .Field("totalHit", &FreeScrewCatLevel::totalHit)
      .Field("currentHit", &FreeScrewCatLevel::currentHit)
      .Field("wood", &FreeScrewCatLevel::wood)
      .Field("catPaw", &FreeScrewCatLevel::catPaw)
      .Field("catSound", &FreeScrewCatLevel::catSound)
      .Operation("NailHit", &FreeScrewCatLevel::NailHit)
      .Operation("levelComplete", &FreeScrewCatLevel::levelComplete);
}

void FreeScrewCatLevel::NailHit() {
  // A counter that is switched off counts nothing, so switching it off keeps its level unwon.
  if (!isActiveAndEnabled()) return;
  // With totalHit 3, the first two calls stop here with currentHit 1 and 2, and the third goes on
  // to the release.
  if (++currentHit < totalHit) return;
  if (catPaw) catPaw->SetActive(false);
  if (wood) wood->SetBodyType(tf::RigidbodyType2D::Dynamic);
  if (catSound) catSound->Play();
  Invoke("levelComplete", 1.0f);
}

void FreeScrewCatLevel::levelComplete() { Mechanics::CompleteLevel(*this); }
