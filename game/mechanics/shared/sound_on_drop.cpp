/*
 * Plays a sound on a contact, then stays silent until a contact ends. Triggers and collisions
 * share armed_, so a second object arriving before an exit makes no sound.
 */
#include "game/mechanics/shared/sound_on_drop.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(SoundOnDrop) { type.Base<tf::Behaviour>().Field("dropSound", &SoundOnDrop::dropSound); }

void SoundOnDrop::Drop() {
  if (!armed_) return;
  armed_ = false;
  if (dropSound) dropSound->Play();
}

void SoundOnDrop::OnTriggerEnter2D(tf::Collider2D&) { Drop(); }
void SoundOnDrop::OnCollisionEnter2D(const tf::Collision2D&) { Drop(); }
void SoundOnDrop::OnTriggerExit2D(tf::Collider2D&) { armed_ = true; }
void SoundOnDrop::OnCollisionExit2D(const tf::Collision2D&) { armed_ = true; }
