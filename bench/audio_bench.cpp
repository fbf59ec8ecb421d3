// Cost of the audio system's share of a frame (null backend, many voices) against a bare
// engine frame, and of synthesising the game's effects against their playing time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_synth.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace {

void Frames(benchmark::State& state, int sources) {
  tf::Engine::Initialize({});
  std::vector<float> samples(1000, 0.2f);
  tf::AudioClip* clip = tf::AudioClip::Create("hum", tf::PcmFromFloats(samples, 1000));
  for (int i = 0; i < sources; ++i) {
    auto* source = tf::GameObject::Create("speaker")->AddComponent<tf::AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->Play();
    source->PlayOneShot(clip);
  }
  for (auto _ : state) tf::Engine::RunFrame();
  tf::Engine::Shutdown();
  tf::AudioClip::UnloadAll();
}

void BM_BareFrame(benchmark::State& state) { Frames(state, 0); }
void BM_FrameWith64Sources(benchmark::State& state) { Frames(state, 64); }

void BM_SynthesiseAllEffects(benchmark::State& state) {
  // The recipe file sits beside the sources; the build passes absolute source paths.
  std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path() / "tools/sounds.json");
  tf::SoundBook book;
  std::vector<std::string> errors;
  if (!in || !tf::ParseSoundBook(nlohmann::json::parse(in), book, errors)) {
    state.SkipWithError("no recipe file");
    return;
  }
  double seconds = 0;
  for (const auto& r : book.sounds) seconds += r.duration;
  for (auto _ : state)
    for (const auto& r : book.sounds) benchmark::DoNotOptimize(tf::SynthesizeSound(r, book.sampleRate));
  state.counters["audio_seconds"] = seconds;
}

}  // namespace

BENCHMARK(BM_BareFrame);
BENCHMARK(BM_FrameWith64Sources);
BENCHMARK(BM_SynthesiseAllEffects)->Unit(benchmark::kMillisecond);
