#pragma once
// AudioClip: a sound's samples, loaded from a WAV file by its path under the content folder
// ("sounds/pop.wav") or made from samples in code. Clips are cached for the life of the process
// and shared by every source that plays them; content names them as text:
//   { "type": "AudioSource", "clip": "sounds/pop.wav" }
//
// A path is looked up in the content folder first, then in the generated-content folder where
// the build writes the synthesised effects.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/wav.h"
#include "platform/engine/field_codec.h"

namespace tf {

class AudioClip {
 public:
  AudioClip(std::string name, std::string path, PcmData pcm);

  /// File name without its ending ("pop"), or the name given to Create.
  const std::string& name() const { return name_; }
  /// The content path it was loaded from; empty for clips made in code.
  const std::string& path() const { return path_; }
  /// Seconds.
  float length() const { return static_cast<float>(pcm_.seconds()); }
  /// Sample rate in Hz.
  int frequency() const { return pcm_.sampleRate; }
  int channels() const { return pcm_.channels; }
  /// Sample frames (one sample per channel each).
  size_t samples() const { return pcm_.frames(); }
  /// The decoded samples; owned by the clip. Any thread while the clip lives.
  const PcmData& pcm() const { return pcm_; }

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
  PcmData pcm_;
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
