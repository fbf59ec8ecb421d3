#pragma once
// AudioClip: a sound's samples, loaded from a WAV file by its path under the content folder
// ("sounds/pop.wav") or made from samples in code. Clips are cached for the life of the process
// and shared by every source that plays them; content names them as text:
//   { "type": "AudioSource", "clip": "sounds/pop.wav" }
//
// A path is looked up in the content folder first, then in the generated-content folder where
// the build writes the synthesised effects.
//
// A clip from a file is checked and measured when it loads, but its samples are read only when
// something first asks for them: a headless run, whose silent backend needs only a clip's length,
// never holds any.

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/wav.h"
#include "platform/engine/field_codec.h"

namespace tf {

class AudioClip {
 public:
  AudioClip(std::string name, std::string path, PcmData pcm);
  /// A clip of the WAV file `file`, whose samples lie as `layout` says; read on first use.
  AudioClip(std::string name, std::string path, std::filesystem::path file, const WavLayout& layout);

  /// File name without its ending ("pop"), or the name given to Create.
  const std::string& name() const { return name_; }
  /// The content path it was loaded from; empty for clips made in code.
  const std::string& path() const { return path_; }
  /// Seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0; }
  /// Sample rate in Hz.
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  /// Sample frames (one sample per channel each).
  size_t samples() const { return frames_; }
  /// The decoded samples, read from the file on the first call; owned by the clip. Empty, after
  /// one error line, when the file can no longer be read. Any thread while the clip lives.
  const PcmData& pcm() const;

  /// The clip at `path` (relative to the content roots), loaded once and cached; nullptr and one
  /// error line when the file is missing or not a readable WAV. Main thread.
  static AudioClip* Load(const std::string& path);
  /// A clip owned by the cache, made from samples (e.g. a synthesised sound). Main thread.
  static AudioClip* Create(const std::string& name, PcmData pcm);
  /// Stops every voice and forgets every cached clip; earlier pointers dangle. Tests and reloads.
  static void UnloadAll();

  /// The folder searched after Application::contentPath(); defaults to the build's generated
  /// content folder. Main thread.
  static const std::filesystem::path& generatedContentPath();
  static void SetGeneratedContentPath(std::filesystem::path path);
  /// Where `path` resolves: the first root that has the file, or empty when none has it.
  static std::filesystem::path Resolve(const std::string& path);

 private:
  std::string name_, path_;
  int frequency_ = 0;
  int channels_ = 0;
  size_t frames_ = 0;
  // Empty for clips made from samples.
  std::filesystem::path file_;
  mutable std::once_flag decoded_;
  mutable PcmData pcm_;
};

/// Sound fields in content are paths: "clip": "sounds/pop.wav"; null for none.
template <>
struct FieldCodec<AudioClip*> {
  static bool Read(const nlohmann::json& j, AudioClip*& v, ReadContext& ctx);
  static void Write(AudioClip* const& v, nlohmann::json& j) {
    j = v && !v->path().empty() ? nlohmann::json(v->path()) : nlohmann::json(nullptr);
  }
  static void Copy(AudioClip* const& from, AudioClip*& to, CloneContext&) { to = from; }
};

}  // namespace tf
