#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cstdlib>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace tf {
namespace {

struct VoiceRecord {
  VoiceId id = 0;
  Ref<AudioSource> source;
  const AudioClip* clip = nullptr;
  float scale = 1;
  bool loop = false;
  bool oneShot = false;
};

struct State {
  std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  std::vector<VoiceRecord> voices;
  VoiceId nextVoice = 1;
  bool backendPaused = false;
};

State& S() {
  static State state;
  return state;
}

// The source's own level, before the master volume (which the backend applies).
float SourceLevel(const VoiceRecord& v) {
  AudioSource* source = v.source.get();
  if (!source || source->mute) return 0;
  return std::clamp(source->volume, 0.0f, 1.0f) * std::clamp(v.scale, 0.0f, 1.0f);
}

// A paused game is silent too, as a phone silences an app whose screen is covered. Out of line:
// the frame start calls it only when the pause changed.
[[gnu::noinline]] void ApplyPause(AudioBackend& backend) {
  S().backendPaused = AudioListener::pause() || Application::isPaused();
  backend.SetPaused(S().backendPaused);
}

void ApplyListener(AudioBackend& backend) {
  backend.SetMasterVolume(AudioListener::volume());
  ApplyPause(backend);
}

void Prune() {
  auto& voices = S().voices;
  AudioBackend& backend = *S().backend;
  std::erase_if(voices, [&](const VoiceRecord& v) { return !backend.IsPlaying(v.id); });
}

// The module is defined below, after the system whose voices it follows.
void WakeAudioModule();

std::string PreferredBackend() {
  if (const char* forced = std::getenv("TF_AUDIO_DRIVER"); forced && *forced) return forced;
  return Engine::IsHeadless() ? "null" : "mixer";
}

}  // namespace

std::unique_ptr<AudioBackend> MakeAudioBackend(std::string_view name) {
  if (name == "mixer") return std::make_unique<MixerAudioBackend>();
  if (name == "null") return std::make_unique<NullAudioBackend>();
  return nullptr;
}

void AudioListener::SetVolume(float value) {
  volume_ = std::clamp(value, 0.0f, 1.0f);
  S().backend->SetMasterVolume(volume_);
}

void AudioListener::SetPause(bool value) {
  paused_ = value;
  ApplyPause(*S().backend);
}

AudioBackend& AudioSystem::Backend() { return *S().backend; }

std::string_view AudioSystem::backendName() { return S().backend->name(); }

bool AudioSystem::UseBackend(std::string_view name) {
  State& s = S();
  if (s.backend->name() == name) return true;
  StopAll();
  s.backend->Close();
  s.backend = MakeAudioBackend(name);
  bool ok = s.backend && s.backend->Open();
  if (!ok) {
    if (!s.backend) Debug::LogWarning("Audio: no backend called \"" + std::string(name) + "\"; using \"null\"");
    s.backend = std::make_unique<NullAudioBackend>();
    s.backend->Open();
  }
  ApplyListener(*s.backend);
  return ok;
}

VoiceId AudioSystem::Start(AudioSource& source, const AudioClip& clip, float scale, bool loop, bool oneShot) {
  State& s = S();
  // The module sleeps while no voice plays and so may have missed a pause or resume of the
  // game: the first voice starts under the pause as it stands.
  if (s.voices.empty() && s.backendPaused != (AudioListener::pause() || Application::isPaused())) ApplyPause(*s.backend);
  VoiceRecord record{s.nextVoice++, &source, &clip, scale, loop, oneShot};
  if (!s.backend->Start(record.id, clip, SourceLevel(record), loop)) return 0;
  if (s.voices.empty()) WakeAudioModule();
  s.voices.push_back(std::move(record));
  return s.voices.back().id;
}

void AudioSystem::Stop(VoiceId voice) {
  auto& voices = S().voices;
  auto it = std::find_if(voices.begin(), voices.end(), [&](const VoiceRecord& v) { return v.id == voice; });
  if (it == voices.end()) return;
  S().backend->Stop(voice);
  voices.erase(it);
}

void AudioSystem::StopAll(const AudioSource& source) {
  std::erase_if(S().voices, [&](const VoiceRecord& v) {
    if (v.source.get() != &source) return false;
    S().backend->Stop(v.id);
    return true;
  });
}

void AudioSystem::StopAll() {
  for (const VoiceRecord& v : S().voices) S().backend->Stop(v.id);
  S().voices.clear();
}

bool AudioSystem::IsPlaying(VoiceId voice) { return voice && S().backend->IsPlaying(voice); }

double AudioSystem::Position(VoiceId voice) { return S().backend->Position(voice); }

void AudioSystem::RefreshVolumes() {
  for (const VoiceRecord& v : S().voices) S().backend->SetVolume(v.id, SourceLevel(v));
}

std::vector<VoiceInfo> AudioSystem::Voices() {
  Prune();
  std::vector<VoiceInfo> out;
  for (const VoiceRecord& v : S().voices) {
    AudioSource* source = v.source.get();
    out.push_back({v.id, v.clip->name(), source ? source->name() : std::string(),
                   SourceLevel(v) * AudioListener::volume(), v.loop, v.oneShot, S().backend->Position(v.id)});
  }
  return out;
}

void AudioSystem::ForgetClip(const AudioClip& clip) {
  std::erase_if(S().voices, [&](const VoiceRecord& v) {
    if (v.clip != &clip) return false;
    S().backend->Stop(v.id);
    return true;
  });
  S().backend->Forget(clip);
}

// Takes the audio system's turns in the frame: the clock at the start, volumes at the end.
class AudioModule final : public EngineModule {
 public:
  AudioModule() : EngineModule(50, PhasesOf<AudioModule>()) {}
  void Startup() override {
    AudioListener::volume_ = 1;
    AudioListener::paused_ = false;
    AudioSystem::StopAll();
    AudioSystem::UseBackend(PreferredBackend());
    ApplyListener(AudioSystem::Backend());
  }
  void Shutdown() override {
    AudioSystem::StopAll();
    // Release the device between runs; the next start-up opens it again.
    AudioSystem::UseBackend("null");
  }
  void PlatformEvents() override {
    // Only the audio system starts a backend's voices, and it keeps a record of each: with no
    // record, no voice has a clock to move, an end to notice or a pause to follow, so the module
    // sleeps until Start records one (and brings the pause up to date for it).
    if (s_.voices.empty()) return SleepIfIdle([this] { return s_.voices.empty(); });
    if (s_.backendPaused != (AudioListener::pause() || Application::isPaused())) ApplyPause(*s_.backend);
    s_.backend->Advance(Time::unscaledDeltaTime());
    Prune();
  }
  void EndOfFrame() override {
    if (!s_.voices.empty()) AudioSystem::RefreshVolumes();
  }

 private:
  State& s_ = S();
};

namespace {
AudioModule audioModule;
void WakeAudioModule() { audioModule.Wake(); }
}  // namespace

}  // namespace tf
