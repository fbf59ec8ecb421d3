/*
 * Keeps a table of started voices and moves their positions only when Advance is called, so
 * playback follows the time passed in and not a device. A voice counts as playing while it has an
 * entry: Start adds one for a clip with a length, and Stop, Close or the end of an unlooped clip
 * removes it.
 */
#pragma once
// The silent backend: every voice plays for its clip's length on the engine's clock.

#include <unordered_map>

#include "platform/audio/audio_backend.h"

namespace tf {

class NullAudioBackend final : public AudioBackend {
 public:
  std::string_view name() const override { return "null"; }
  bool Open() override { return true; }
  void Close() override { voices_.clear(); }
  bool Start(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override { return voices_.contains(voice); }
  double Position(VoiceId voice) const override;
  void SetMasterVolume(float) override {}
  void SetPaused(bool paused) override { paused_ = paused; }
  void Advance(double seconds) override;

 private:
  struct Voice {
    double length = 0;
    double position = 0;
    float volume = 1;
    bool loop = false;
  };
  std::unordered_map<VoiceId, Voice> voices_;
  // While set, Advance returns before moving a voice, so positions hold.
  bool paused_ = false;
};

}  // namespace tf
