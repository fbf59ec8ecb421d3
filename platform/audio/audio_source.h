#pragma once
// AudioSource: plays clips at its object. One main clip (Play, Stop, isPlaying, loop) and any
// number of overlapping one-shots (PlayOneShot), all scaled by `volume` and the master volume.
// A source stops everything it plays when it is disabled, deactivated or destroyed.

#include "platform/audio/audio_backend.h"
#include "platform/engine/component.h"

namespace tf {

class AudioClip;

class AudioSource : public Behaviour {
 public:
  AudioClip* clip = nullptr;
  /// 0..1; changes apply to sounds already playing from the next frame.
  float volume = 1.0f;
  bool loop = false;
  /// Plays `clip` whenever the source becomes enabled and active.
  bool playOnAwake = true;
  bool mute = false;

  void OnEnable() override;
  void OnDisable() override;

  /// Plays `clip` from its start, replacing the main clip if it was playing. A source that is
  /// not active and enabled logs one warning and plays nothing; no clip plays nothing. Main thread.
  void Play();
  /// Stops the main clip and every one-shot of this source.
  void Stop();
  /// Plays `oneShot` once over whatever else plays, at `volumeScale` x volume; null is ignored.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
  /// Whether the main clip is playing (paused by the global pause counts as playing).
  bool isPlaying() const;
  /// Seconds into the main clip; 0 when it is not playing.
  float time() const;

 private:
  VoiceId voice_ = 0;
};

}  // namespace tf
