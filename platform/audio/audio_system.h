#pragma once
// The audio system: one backend for the process, the voices that sources have started on it,
// the master volume and the global pause.
//
// Sounds play in real time: the game's time scale does not slow them, the global pause freezes
// them. At engine start-up the system picks the "mixer" backend when the engine has a window and
// the device opens, otherwise "null"; the environment variable TF_AUDIO_DRIVER names one instead.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace tf {

class AudioClip;
class AudioSource;

/// The listener's process-wide settings. Both keep their values across scene loads and are
/// reset (volume 1, not paused) when the engine initialises.
class AudioListener {
 public:
  /// Master volume 0..1 applied to every source. Main thread.
  static float volume() { return volume_; }
  /// Clamps to 0..1 and applies to sounds already playing. Main thread.
  static void SetVolume(float value);
  /// Whether all audio is paused (e.g. while a full-screen ad is up).
  static bool pause() { return paused_; }
  /// Pauses or resumes every sound; sounds started while paused wait for the resume. Main thread.
  static void SetPause(bool value);

 private:
  friend class AudioSystem;
  friend class AudioModule;
  static inline float volume_ = 1;
  static inline bool paused_ = false;
};

/// What one voice is doing, for tests and debug views.
struct VoiceInfo {
  VoiceId id = 0;
  std::string clip;
  std::string source;
  /// Source volume x one-shot scale x master volume (0 when muted).
  float volume = 0;
  bool loop = false;
  bool oneShot = false;
  /// Seconds into the clip.
  double position = 0;
};

class AudioSystem {
 public:
  /// Name of the backend in use ("mixer", "null"). Main thread.
  static std::string_view backendName();
  /// Switches to the backend called `name`, stopping every voice; falls back to "null" and
  /// returns false when it is unknown or its device does not open. Main thread.
  static bool UseBackend(std::string_view name);

  /// Starts `clip` for `source` and returns the voice, or 0 when nothing started. Main thread.
  static VoiceId Start(AudioSource& source, const AudioClip& clip, float scale, bool loop, bool oneShot);
  static void Stop(VoiceId voice);
  /// Stops every voice of `source` (its main clip and its one-shots).
  static void StopAll(const AudioSource& source);
  /// Stops every voice of every source.
  static void StopAll();
  static bool IsPlaying(VoiceId voice);
  /// Seconds into the voice's clip, 0 when it is not playing.
  static double Position(VoiceId voice);
  /// Re-applies source volumes and the master volume to every voice. Main thread.
  static void RefreshVolumes();
  /// Every voice that is still playing, oldest first.
  static std::vector<VoiceInfo> Voices();
  /// Releases what the backend holds for `clip`. Called by AudioClip::UnloadAll.
  static void ForgetClip(const AudioClip& clip);

 private:
  friend class AudioListener;
  friend class AudioModule;
  static AudioBackend& Backend();
};

}  // namespace tf
