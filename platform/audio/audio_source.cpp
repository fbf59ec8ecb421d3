/*
 * Connects a component's settings and enabled state to voices in the audio system. Only the main
 * clip's voice id is kept; one-shots are reachable only through their source, by StopAll.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/debug.h"
#include "platform/engine/type_registry.h"

namespace tf {

TF_REGISTER(AudioSource) {
  type.Base<Behaviour>()
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  AudioSystem::StopAll(*this);
  voice_ = 0;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource on \"" + name() + "\": cannot play while disabled or inactive");
    return;
  }
  // Stops just the main voice, so one-shots play on.
  if (voice_) AudioSystem::Stop(voice_);
  // The scale is 1 because the audio system applies volume and mute itself. A failed start also
  // gives 0.
  voice_ = clip ? AudioSystem::Start(*this, *clip, 1.0f, loop, false) : 0;
}

void AudioSource::Stop() {
  AudioSystem::StopAll(*this);
  voice_ = 0;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource on \"" + name() + "\": cannot play a one-shot while disabled or inactive");
    return;
  }
  AudioSystem::Start(*this, *oneShot, volumeScale, false, true);
}

// voice_ may outlive its sound; ids count upwards without reuse, so an old one cannot match a
// newer voice.
bool AudioSource::isPlaying() const { return voice_ && AudioSystem::IsPlaying(voice_); }

float AudioSource::time() const { return voice_ ? static_cast<float>(AudioSystem::Position(voice_)) : 0.0f; }

}  // namespace tf
