#pragma once
// SDL2_mixer on the system's audio device. Mixer channels finish on the audio thread; the
// channel-to-voice table is shared with that thread and guarded by a mutex.

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace tf {

struct MixerLibrary;

class MixerAudioBackend final : public AudioBackend {
 public:
  ~MixerAudioBackend() override;
  std::string_view name() const override { return "mixer"; }
  bool Open() override;
  void Close() override;
  bool Start(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void SetMasterVolume(float volume) override;
  void SetPaused(bool paused) override;
  void Forget(const AudioClip& clip) override;

 private:
  static void ChannelFinished(int channel);
  int ChannelOf(VoiceId voice) const;
  Mix_Chunk* ChunkFor(const AudioClip& clip);

  struct Playing {
    VoiceId voice = 0;
    std::uint64_t startTicks = 0;
    double length = 0;
    bool loop = false;
  };
  const MixerLibrary* mix_ = nullptr;  // loaded by the first Open
  bool open_ = false;
  bool paused_ = false;
  std::uint64_t pausedAt_ = 0;
  mutable std::mutex mutex_;
  std::vector<Playing> channels_;  // by mixer channel; voice 0 when the channel is free
  std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
};

}  // namespace tf
