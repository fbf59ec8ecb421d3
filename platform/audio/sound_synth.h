#pragma once
// Procedural sound effects: a recipe of oscillator and noise layers, each with a pitch sweep,
// an envelope and an optional low-pass filter, rendered to mono samples. The build renders the
// game's effects from a recipe file into WAV files, so no audio binaries live in the sources.
//
//   { "sampleRate": 22050, "sounds": [
//     { "name": "pop", "duration": 0.12,
//       "layers": [ { "wave": "sine", "from": 420, "to": 1300, "attack": 0.002, "decay": 0.1 } ] } ] }

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tf {

enum class SynthWave { Sine, Square, Triangle, Saw, Noise };

struct SoundLayer {
  SynthWave wave = SynthWave::Sine;
  /// Pitch in Hz at the layer's start and end (exponential sweep); `to` <= 0 keeps `from`.
  float from = 440.0f;
  float to = 0.0f;
  /// Seconds from the sound's start to the layer's start; length <= 0 runs to the sound's end.
  float start = 0.0f;
  float length = 0.0f;
  /// Envelope in seconds and sustain level in 0..1: rise, fall to sustain, fade-out at the end.
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.02f;
  float gain = 1.0f;
  /// Low-pass cutoff in Hz at start and end (0: no filter); `lowpassTo` <= 0 keeps `lowpass`.
  float lowpass = 0.0f;
  float lowpassTo = 0.0f;
  /// Pitch wobble: rate in Hz and depth as a fraction of the pitch.
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;
};

struct SoundRecipe {
  std::string name;
  /// Seconds.
  float duration = 0.2f;
  /// Peak level of the finished sound, 0..1.
  float gain = 0.8f;
  /// Blends the end into the start so the sound repeats without a click.
  bool loop = false;
  /// Seed of the noise layers; the same recipe always renders the same samples.
  unsigned seed = 1;
  std::vector<SoundLayer> layers;
};

struct SoundBook {
  int sampleRate = 22050;
  std::vector<SoundRecipe> sounds;
};

/// Reads a recipe file's JSON; false with one "<JSON path>: <expected>" line per problem.
bool ParseSoundBook(const nlohmann::json& document, SoundBook& out, std::vector<std::string>& errors);
/// Renders a recipe to mono samples in [-1, 1] at `sampleRate` Hz. Deterministic; any thread.
std::vector<float> SynthesizeSound(const SoundRecipe& recipe, int sampleRate);

}  // namespace tf
