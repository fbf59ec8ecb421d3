/*
 * Starts a sound on press and stops it on release.
 */
#include "game/flow/play_sound.h"

#include "game/flow/level_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/type_registry.h"

void PlaySound::OnMouseDown() {
  if (LevelManager::instance && LevelManager::instance->HaveToShow) return;
  if (soundEffect && soundEffect->isActiveAndEnabled()) soundEffect->Play();
}

// The release stops the sound even if `HaveToShow` became true during the press.
void PlaySound::OnMouseUp() {
  if (soundEffect) soundEffect->Stop();
}

TF_REGISTER(PlaySound) { type.Base<tf::Behaviour>().Field("soundEffect", &PlaySound::soundEffect); }
