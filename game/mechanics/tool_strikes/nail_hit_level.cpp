#include "game/mechanics/tool_strikes/nail_hit_level.h"

#include <algorithm>

#include "game/mechanics/conventions.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(NailHitLevel) {
  type.Base<tf::Behaviour>()
      .Field("totalHit", &NailHitLevel::totalHit)
      .Field("currentHit", &NailHitLevel::currentHit)
      .Field("hitSound", &NailHitLevel::hitSound)
      .Field("hitSounds", &NailHitLevel::hitSounds)
      .Field("hitCounter", &NailHitLevel::hitCounter)
      .Operation("NailHit", &NailHitLevel::NailHit)
      .Operation("playHitSound", &NailHitLevel::playHitSound)
      .Operation("levelComplete", &NailHitLevel::levelComplete);
}

void NailHitLevel::NailHit() {
  // A counter that is switched off counts nothing, so switching it off keeps its level unwon.
  if (!isActiveAndEnabled()) return;
  if (++currentHit >= totalHit) Invoke("levelComplete", 1.0f);
}

void NailHitLevel::playHitSound() {
  if (hitSound && !hitSounds.empty()) {
    // A level with more strikes than clips keeps knocking with its last clip rather than
    // reading past the list.
    const int last = static_cast<int>(hitSounds.size()) - 1;
    hitSound->PlayOneShot(hitSounds[std::clamp(hitCounter, 0, last)]);
  }
  ++hitCounter;
}

void NailHitLevel::levelComplete() { Mechanics::CompleteLevel(*this); }
