#include "platform/audio/null_audio_backend.h"

#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace tf {

bool NullAudioBackend::Start(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
  // An empty clip ends at once on a real device too.
  if (clip.length() <= 0) return false;
  voices_[voice] = Voice{clip.length(), 0.0, volume, loop};
  return true;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

double NullAudioBackend::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0 : it->second.position;
}

void NullAudioBackend::Advance(double seconds) {
  if (paused_ || seconds <= 0) return;
  std::vector<VoiceId> finished;
  for (auto& [id, v] : voices_) {
    v.position += seconds;
    // A small tolerance so a 0.5 s clip is over after exactly 30 frames of 1/60 s.
    if (v.position + 1e-9 < v.length) continue;
    if (v.loop) v.position = std::fmod(v.position, v.length);
    else finished.push_back(id);
  }
  for (VoiceId id : finished) voices_.erase(id);
}

}  // namespace tf
