#pragma once
// The sound output behind the audio system, picked by name like SDL's drivers:
//   "mixer"  SDL2_mixer on the audio device; used when the engine has a window and the device opens
//   "null"   no output; keeps each voice's play position on the engine's clock, so headless runs
//            and tests see the same playing/stopped states a listener would hear
// Voices are numbered by the audio system; a backend never reuses or invents numbers.

#include <cstdint>
#include <memory>
#include <string_view>

namespace tf {

class AudioClip;
using VoiceId = std::uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  /// Opens the output; false (after one log line) when it cannot. Main thread.
  virtual bool Open() = 0;
  /// Stops every voice and releases the output. Main thread.
  virtual void Close() = 0;
  /// Starts `clip` from its beginning at `volume` (0..1, before the master volume); false when no
  /// voice could be started (the voice then reads as not playing). Main thread.
  virtual bool Start(VoiceId voice, const AudioClip& clip, float volume, bool loop) = 0;
  /// Stops a voice; unknown or finished voices are ignored. Main thread.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  /// Whether the voice is still sounding (or would be, but for the global pause). Main thread.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Seconds into the clip; 0 for voices that are not playing.
  virtual double Position(VoiceId voice) const = 0;
  /// Master volume 0..1 applied on top of every voice's volume.
  virtual void SetMasterVolume(float volume) = 0;
  /// Freezes or resumes every voice, including voices started while paused.
  virtual void SetPaused(bool paused) = 0;
  /// Moves the engine's clock on by `seconds` of unscaled time (only the null backend cares).
  virtual void Advance(double seconds) {}
  /// Drops anything cached for `clip` before it is freed; its voices are already stopped.
  virtual void Forget(const AudioClip& clip) {}
};

/// A backend by name ("mixer", "null"); nullptr for an unknown name.
std::unique_ptr<AudioBackend> MakeAudioBackend(std::string_view name);

}  // namespace tf
