/*
 * Turns WAV files and in-code samples into clips owned by one process-wide cache, which hands out
 * raw pointers. Load measures a file and keeps its layout; pcm() reads the file again for the
 * samples when first asked. Pointers hold until UnloadAll, which detaches the clips from the audio
 * system before freeing them.
 */
#include "platform/audio/audio_clip.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "platform/audio/audio_system.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/resources.h"

#ifndef TF_GENERATED_CONTENT_DIR
#define TF_GENERATED_CONTENT_DIR ""
#endif

namespace tf {
namespace {

struct ClipCache {
  // Clips are held by pointer so their addresses survive growth of the containers; voices and the
  // mixer's chunk cache refer to clips by address.
  std::map<std::string, std::unique_ptr<AudioClip>> byPath;
  std::vector<std::unique_ptr<AudioClip>> made;
  std::filesystem::path generatedRoot = TF_GENERATED_CONTENT_DIR;
};

ClipCache& Cache() {
  static ClipCache cache;
  return cache;
}

}  // namespace

namespace {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ok = !in.bad();
  return bytes;
}

}  // namespace

// The format and frame count are read from pcm before it is moved: pcm_ is declared last, so it is
// initialised last.
AudioClip::AudioClip(std::string name, std::string path, PcmData pcm)
    : name_(std::move(name)),
      path_(std::move(path)),
      frequency_(pcm.sampleRate),
      channels_(pcm.channels),
      frames_(pcm.frames()),
      pcm_(std::move(pcm)) {}

AudioClip::AudioClip(std::string name, std::string path, std::filesystem::path file, const WavLayout& layout)
    : name_(std::move(name)),
      path_(std::move(path)),
      frequency_(layout.sampleRate),
      channels_(layout.channels),
      frames_(layout.frames),
      file_(std::move(file)) {
  pcm_.sampleRate = layout.sampleRate;
  pcm_.channels = layout.channels;
}

const PcmData& AudioClip::pcm() const {
  // Concurrent first callers wait for one decode. A failure uses up the flag too, so it is logged
  // once and never retried.
  std::call_once(decoded_, [this] {
    if (file_.empty()) return;
    bool read = false;
    std::vector<std::uint8_t> bytes = ReadBytes(file_, read);
    std::string error;
    PcmData decoded;
    // The file must still match what was measured, because length() and samples() have already
    // been given out: a clip loaded with 44100 frames whose file now holds 22050 stays empty.
    if (read && DecodeWav(bytes, decoded, error) && decoded.frames() == frames_ && decoded.channels == channels_ &&
        decoded.sampleRate == frequency_) {
      pcm_ = std::move(decoded);
    } else {
      Debug::LogError("AudioClip: " + file_.string() + ": changed or unreadable since it was loaded; \"" + name_ +
                      "\" plays silence");
    }
  });
  return pcm_;
}

std::filesystem::path AudioClip::Resolve(const std::string& path) {
  if (!Resources::IsContentPath(path)) return {};
  for (const std::filesystem::path& root : {Application::contentPath(), Cache().generatedRoot}) {
    // An empty root would make the lookup relative to the working directory.
    if (root.empty()) continue;
    std::filesystem::path candidate = root / path;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

AudioClip* AudioClip::Load(const std::string& path) {
  auto& cache = Cache().byPath;
  // The key is the path text as given. Failed loads are not cached, so asking again searches and
  // logs again.
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  std::filesystem::path file = Resolve(path);
  if (file.empty()) {
    Debug::LogError("AudioClip: no sound \"" + path + "\" in the content or generated-content folder");
    return nullptr;
  }
  bool read = false;
  std::vector<std::uint8_t> bytes = ReadBytes(file, read);
  WavLayout layout;
  std::string error;
  if (!read || !ReadWavLayout(bytes, layout, error)) {
    // No text means the read itself failed and the WAV parser never ran.
    if (error.empty()) error = "cannot be read";
    Debug::LogError("AudioClip: " + file.string() + ": " + error);
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>(std::filesystem::path(path).stem().string(), path, file, layout);
  AudioClip* result = clip.get();
  cache.emplace(path, std::move(clip));
  return result;
}

AudioClip* AudioClip::Create(const std::string& name, PcmData pcm) {
  // Names are not checked for duplicates; each call adds a clip. Its empty path makes the field
  // codec write it as null.
  Cache().made.push_back(std::make_unique<AudioClip>(name, std::string(), std::move(pcm)));
  return Cache().made.back().get();
}

void AudioClip::UnloadAll() {
  // Order matters: voices stop first, then the backend drops what it cached by clip address, and
  // only then are the clips freed.
  AudioSystem::StopAll();
  for (auto& [path, clip] : Cache().byPath) AudioSystem::ForgetClip(*clip);
  for (auto& clip : Cache().made) AudioSystem::ForgetClip(*clip);
  Cache().byPath.clear();
  Cache().made.clear();
}

const std::filesystem::path& AudioClip::generatedContentPath() { return Cache().generatedRoot; }
void AudioClip::SetGeneratedContentPath(std::filesystem::path path) { Cache().generatedRoot = std::move(path); }

bool FieldCodec<AudioClip*>::Read(const nlohmann::json& j, AudioClip*& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return ctx.Fail("expected a sound path such as \"sounds/pop.wav\"");
  v = AudioClip::Load(j.get<std::string>());
  // A failed load leaves v null and reports an error, unlike an explicit null, which succeeds.
  return v || ctx.Fail("expected an existing sound \"" + j.get<std::string>() + "\"");
}

}  // namespace tf
