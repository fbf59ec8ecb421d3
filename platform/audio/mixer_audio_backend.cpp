#include "platform/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer_library.h"
#include "platform/engine/debug.h"

namespace tf {
namespace {

constexpr int InitialChannels = 32;
constexpr int MaxChannels = 256;

// The mixer has one global finished-callback; it reaches the backend that is open.
std::atomic<MixerAudioBackend*> openBackend{nullptr};

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library reports every device it fails to probe on standard error, which on a machine
// without a sound card fills the console with lines about cards it cannot find. The one warning
// below says what matters. SDL loads the same library later and shares its handler, so the
// library stays loaded.
void QuietAlsaProbing() {
  static const bool quieted = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&IgnoreAlsaError);
    return setHandler != nullptr;
  }();
  (void)quieted;
}

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The mixer adds its channels and cuts their sum off at full scale. A win sounds the level's own
// effect, the camera's whoosh, the jingle and the confetti's pops at once, which together peak
// near twice one sound's level; every voice plays at half its level so that such moments stay
// clean. The master volume still scales the whole mix.
constexpr float VoiceHeadroom = 0.5f;
int VoiceVolume(float volume) { return MixVolume(std::clamp(volume, 0.0f, 1.0f) * VoiceHeadroom); }

}  // namespace

MixerAudioBackend::~MixerAudioBackend() { Close(); }

bool MixerAudioBackend::Open() {
  if (open_) return true;
  std::string missing;
  mix_ = MixerLibrary::Load(missing);
  if (!mix_) {
    Debug::LogWarning("Audio: the sound mixer is not installed (" + missing + "); sounds stay silent");
    return false;
  }
  QuietAlsaProbing();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    Debug::LogWarning(std::string("Audio: no audio device (") + SDL_GetError() + "); sounds stay silent");
    return false;
  }
  if (mix_->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
    Debug::LogWarning(std::string("Audio: the audio device did not open (") + Mix_GetError() + "); sounds stay silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mix_->AllocateChannels(InitialChannels);
  {
    std::lock_guard lock(mutex_);
    channels_.assign(InitialChannels, Playing{});
  }
  openBackend = this;
  mix_->ChannelFinished(&MixerAudioBackend::ChannelFinished);
  open_ = true;
  paused_ = false;
  return true;
}

void MixerAudioBackend::Close() {
  if (!open_) return;
  // Halting runs the finished-callback on this thread, so the mutex must not be held here.
  mix_->HaltChannel(-1);
  mix_->ChannelFinished(nullptr);
  for (auto& [clip, chunk] : chunks_) mix_->FreeChunk(chunk);
  chunks_.clear();
  mix_->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  openBackend = nullptr;
  std::lock_guard lock(mutex_);
  channels_.clear();
  open_ = false;
}

void MixerAudioBackend::ChannelFinished(int channel) {
  MixerAudioBackend* self = openBackend.load();
  if (!self) return;
  std::lock_guard lock(self->mutex_);
  if (channel >= 0 && channel < static_cast<int>(self->channels_.size())) self->channels_[channel] = Playing{};
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
  if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second;
  // The mixer converts to the device's format while loading. A clip's own file goes to it
  // directly, so its samples are held once, at the format they play in; a clip made in code, or
  // a file the mixer's reader refuses, is handed over as a WAV of the clip's samples.
  Mix_Chunk* chunk = nullptr;
  if (std::filesystem::path file = AudioClip::Resolve(clip.path()); !file.empty())
    chunk = mix_->LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
  if (!chunk) {
    std::vector<std::uint8_t> wav = EncodeWav(clip.pcm());
    chunk = mix_->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  }
  if (!chunk) {
    Debug::LogError("Audio: clip \"" + clip.name() + "\" could not be prepared: " + Mix_GetError());
    return nullptr;
  }
  chunks_[&clip] = chunk;
  return chunk;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice == voice) return static_cast<int>(i);
  return -1;
}

bool MixerAudioBackend::Start(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
  if (!open_ || clip.samples() == 0) return false;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return false;
  int channel = -1;
  for (int i = 0; i < mix_->AllocateChannels(-1) && channel < 0; ++i)
    if (!mix_->Playing(i)) channel = i;
  if (channel < 0) {
    int count = mix_->AllocateChannels(-1);
    if (count >= MaxChannels) {
      Debug::LogWarning("Audio: every one of " + std::to_string(count) + " channels is busy; \"" + clip.name() +
                        "\" is dropped");
      return false;
    }
    channel = count;
    mix_->AllocateChannels(std::min(count * 2, MaxChannels));
    std::lock_guard lock(mutex_);
    channels_.resize(static_cast<size_t>(mix_->AllocateChannels(-1)));
  }
  mix_->Volume(channel, VoiceVolume(volume));
  if (mix_->PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Debug::LogWarning("Audio: \"" + clip.name() + "\" did not start: " + Mix_GetError());
    return false;
  }
  if (paused_) mix_->Pause(channel);
  // Recorded after the mixer has the chunk: a clip that ends at once leaves a stale entry, which
  // IsPlaying sees through because it also asks the mixer.
  std::lock_guard lock(mutex_);
  channels_[channel] = Playing{voice, paused_ ? pausedAt_ : SDL_GetTicks64(), clip.length(), loop};
  return true;
}

void MixerAudioBackend::Stop(VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel >= 0 && mix_->Playing(channel)) mix_->HaltChannel(channel);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (int channel = ChannelOf(voice); channel >= 0) mix_->Volume(channel, VoiceVolume(volume));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
  int channel = ChannelOf(voice);
  return channel >= 0 && mix_->Playing(channel);
}

double MixerAudioBackend::Position(VoiceId voice) const {
  int channel = ChannelOf(voice);
  if (channel < 0 || !mix_->Playing(channel)) return 0;
  std::lock_guard lock(mutex_);
  const Playing& p = channels_[channel];
  double elapsed = static_cast<double>((paused_ ? pausedAt_ : SDL_GetTicks64()) - p.startTicks) / 1000.0;
  return p.loop && p.length > 0 ? std::fmod(elapsed, p.length) : std::min(elapsed, p.length);
}

void MixerAudioBackend::SetMasterVolume(float volume) {
  if (open_) mix_->MasterVolume(MixVolume(volume));
}

void MixerAudioBackend::SetPaused(bool paused) {
  if (!open_ || paused == paused_) return;
  paused_ = paused;
  if (paused) {
    pausedAt_ = SDL_GetTicks64();
    mix_->Pause(-1);
  } else {
    // Shift the start times so positions do not count the pause.
    std::uint64_t pausedFor = SDL_GetTicks64() - pausedAt_;
    {
      std::lock_guard lock(mutex_);
      for (Playing& p : channels_)
        if (p.voice) p.startTicks += pausedFor;
    }
    mix_->Resume(-1);
  }
}

void MixerAudioBackend::Forget(const AudioClip& clip) {
  auto it = chunks_.find(&clip);
  if (it == chunks_.end()) return;
  mix_->FreeChunk(it->second);  // halts any channel still playing it
  chunks_.erase(it);
}

}  // namespace tf
