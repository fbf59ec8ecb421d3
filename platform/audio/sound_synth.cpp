/*
 * Turns a JSON description of sounds into recipes, and renders a recipe into float samples.
 * ParseSoundBook checks fields through Reader, which appends problems to a shared list and carries
 * on, so one pass can report many; the caller's book is replaced only if nothing was added.
 * SynthesizeSound sums the layers into one buffer, taking each sample through pitch sweep,
 * oscillator or noise, low-pass and envelope. Loop blending and then peak scaling follow, since
 * both need the finished sum.
 */
#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tf {
namespace {

using nlohmann::json;

// Reports problems for one JSON object. `path` is the prefix put before the field name, such as
// "/sounds/2/layers/0", and readers for nested objects write to the same list.
struct Reader {
  std::vector<std::string>& errors;
  std::string path;

  void Fail(const std::string& field, const std::string& expected) {
    errors.push_back(path + "/" + field + ": " + expected);
  }
  // A field that is absent or refused leaves `out` alone, so the recipe's default stays; only the
  // refused one adds an error.
  void Number(const json& j, const char* field, float& out, float min, float max) {
    if (!j.contains(field)) return;
    const json& v = j[field];
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
      Fail(field, "expected a number from " + Format(min) + " to " + Format(max));
      return;
    }
    out = v.get<float>();
  }
  // std::to_string writes six decimals, so 0.5 arrives as "0.500000" and leaves as "0.5". The
  // decimal point stops the trimming, which keeps the zeros of 20000 before the point itself is
  // dropped.
  static std::string Format(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
};

bool ReadWave(const json& j, SynthWave& out) {
  static const std::pair<const char*, SynthWave> names[] = {{"sine", SynthWave::Sine},
                                                            {"square", SynthWave::Square},
                                                            {"triangle", SynthWave::Triangle},
                                                            {"saw", SynthWave::Saw},
                                                            {"noise", SynthWave::Noise}};
  if (!j.is_string()) return false;
  for (auto& [name, wave] : names)
    if (j.get<std::string>() == name) {
      out = wave;
      return true;
    }
  return false;
}

// `phase` counts cycles, not radians, and only its fraction matters. The triangle goes from -1 at
// 0 through 0 at 0.25 to 1 at 0.5 and back. Noise has no phase; the caller draws it from XorShift
// instead.
float Oscillator(SynthWave wave, double phase) {
  double p = phase - std::floor(phase);
  switch (wave) {
    case SynthWave::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * p));
    case SynthWave::Square: return p < 0.5 ? 1.0f : -1.0f;
    case SynthWave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case SynthWave::Saw: return static_cast<float>(2 * p - 1);
    case SynthWave::Noise: return 0;
  }
  return 0;
}

// Small, fast and identical on every platform, unlike the standard distributions.
struct XorShift {
  // Must not start at 0: the shifts would keep it 0 and each sample would be -1.
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483647.5f - 1.0f;
  }
};

// Past the attack, the level falls in a straight line to sustain: with attack 0.1, decay 0.2 and
// sustain 0.5, t = 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75. A decay of 0 skips that branch, so it
// never divides by zero. Release multiplies whatever level is reached, so in a short layer it can
// overlap the attack or decay.
float Envelope(const SoundLayer& l, double t, double length) {
  double level;
  if (t < l.attack) level = l.attack > 0 ? t / l.attack : 1.0;
  else if (t < l.attack + l.decay) level = 1.0 - (1.0 - l.sustain) * (t - l.attack) / l.decay;
  else level = l.sustain;
  double untilEnd = length - t;
  if (l.release > 0 && untilEnd < l.release) level *= std::max(0.0, untilEnd / l.release);
  return static_cast<float>(level);
}

// Moves by equal ratios, so pitch seems to change evenly: from 400 to 1600, u = 0.5 gives 800. The
// ratio needs two positive ends; otherwise `from` is held.
double Sweep(double from, double to, double u) {
  if (to <= 0 || from <= 0) return from;
  return from * std::pow(to / from, u);
}

}  // namespace

bool ParseSoundBook(const json& document, SoundBook& out, std::vector<std::string>& errors) {
  // The caller's list may already hold errors, so success is judged by growth, not by emptiness.
  const size_t before = errors.size();
  SoundBook book;
  Reader top{errors, ""};
  if (!document.is_object()) {
    errors.push_back(": expected an object with \"sounds\"");
    return false;
  }
  if (document.contains("sampleRate")) {
    const json& r = document["sampleRate"];
    if (!r.is_number_integer() || r.get<int>() < 8000 || r.get<int>() > 96000)
      top.Fail("sampleRate", "expected a whole number from 8000 to 96000");
    else
      book.sampleRate = r.get<int>();
  }
  if (!document.contains("sounds") || !document["sounds"].is_array()) {
    top.Fail("sounds", "expected a list of sounds");
    return false;
  }
  const json& sounds = document["sounds"];
  for (size_t i = 0; i < sounds.size(); ++i) {
    const json& s = sounds[i];
    Reader r{errors, "/sounds/" + std::to_string(i)};
    if (!s.is_object()) {
      errors.push_back(r.path + ": expected an object");
      continue;
    }
    SoundRecipe recipe;
    if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
      r.Fail("name", "expected a non-empty text");
    else
      recipe.name = s["name"].get<std::string>();
    // Earlier sounds are compared even if they had errors themselves. The later sound gets the
    // report, once per match, so a third use of a name is reported twice.
    for (const SoundRecipe& other : book.sounds)
      if (!recipe.name.empty() && other.name == recipe.name) r.Fail("name", "expected a name not used before");
    r.Number(s, "duration", recipe.duration, 0.001f, 30.0f);
    r.Number(s, "gain", recipe.gain, 0.0f, 1.0f);
    if (s.contains("loop")) {
      if (s["loop"].is_boolean()) recipe.loop = s["loop"].get<bool>();
      else r.Fail("loop", "expected true or false");
    }
    if (s.contains("seed")) {
      if (s["seed"].is_number_unsigned()) recipe.seed = s["seed"].get<unsigned>();
      else r.Fail("seed", "expected a whole number of 0 or more");
    }
    if (!s.contains("layers") || !s["layers"].is_array() || s["layers"].empty()) {
      r.Fail("layers", "expected a non-empty list of layers");
    } else {
      for (size_t k = 0; k < s["layers"].size(); ++k) {
        const json& lj = s["layers"][k];
        Reader lr{errors, r.path + "/layers/" + std::to_string(k)};
        SoundLayer layer;
        if (!lj.is_object()) {
          errors.push_back(lr.path + ": expected an object");
          continue;
        }
        if (lj.contains("wave") && !ReadWave(lj["wave"], layer.wave))
          lr.Fail("wave", "expected one of \"sine\" \"square\" \"triangle\" \"saw\" \"noise\"");
        lr.Number(lj, "from", layer.from, 1.0f, 20000.0f);
        lr.Number(lj, "to", layer.to, 0.0f, 20000.0f);
        lr.Number(lj, "start", layer.start, 0.0f, 30.0f);
        lr.Number(lj, "length", layer.length, 0.0f, 30.0f);
        lr.Number(lj, "attack", layer.attack, 0.0f, 30.0f);
        lr.Number(lj, "decay", layer.decay, 0.0f, 30.0f);
        lr.Number(lj, "sustain", layer.sustain, 0.0f, 1.0f);
        lr.Number(lj, "release", layer.release, 0.0f, 30.0f);
        lr.Number(lj, "gain", layer.gain, 0.0f, 4.0f);
        lr.Number(lj, "lowpass", layer.lowpass, 0.0f, 20000.0f);
        lr.Number(lj, "lowpassTo", layer.lowpassTo, 0.0f, 20000.0f);
        lr.Number(lj, "vibratoHz", layer.vibratoHz, 0.0f, 100.0f);
        lr.Number(lj, "vibratoDepth", layer.vibratoDepth, 0.0f, 1.0f);
        // Added even when fields were refused; the error count at the end keeps such a book from
        // reaching the caller.
        recipe.layers.push_back(layer);
      }
    }
    book.sounds.push_back(std::move(recipe));
  }
  if (errors.size() != before) return false;
  out = std::move(book);
  return true;
}

std::vector<float> SynthesizeSound(const SoundRecipe& recipe, int sampleRate) {
  // Rounded because a float duration can fall just under the intended value: 0.12 s at 22050 Hz
  // comes to slightly less than 2646, which truncation would make 2645. At least one sample is
  // made.
  const size_t total = static_cast<size_t>(std::max(1.0, std::round(static_cast<double>(recipe.duration) * sampleRate)));
  std::vector<float> mix(total, 0.0f);
  const double dt = 1.0 / sampleRate;
  for (size_t index = 0; index < recipe.layers.size(); ++index) {
    const SoundLayer& l = recipe.layers[index];
    const size_t first = static_cast<size_t>(std::round(l.start * sampleRate));
    // Also keeps the unsigned subtraction below from wrapping.
    if (first >= total) continue;
    size_t count = total - first;
    if (l.length > 0) count = std::min(count, static_cast<size_t>(std::round(l.length * sampleRate)));
    const double length = static_cast<double>(count) * dt;
    // The layer index enters the seed so that noise layers of one recipe differ. The final 1 gives
    // seed 0, layer 0 a nonzero state.
    XorShift noise{recipe.seed * 2654435761u + static_cast<std::uint32_t>(index) * 40503u + 1u};
    double phase = 0;
    float filtered = 0;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) * dt;
      // Reaches exactly 1 on the last sample; a single-sample layer stays at 0 to avoid dividing
      // by zero.
      const double u = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
      double pitch = Sweep(l.from, l.to, u);
      if (l.vibratoDepth > 0) pitch *= 1.0 + l.vibratoDepth * std::sin(2 * std::numbers::pi * l.vibratoHz * t);
      float v = l.wave == SynthWave::Noise ? noise.Next() : Oscillator(l.wave, phase);
      // Phase is accumulated, not computed as pitch times t, so a changing pitch bends the wave
      // without jumps.
      phase += pitch * dt;
      if (l.lowpass > 0) {
        const double cutoff = Sweep(l.lowpass, l.lowpassTo, u);
        // Share of the gap to the input closed per sample: a 1000 Hz cutoff at 22050 Hz gives
        // about 0.25. Lower cutoffs follow more slowly and so smooth more.
        const float a = static_cast<float>(1.0 - std::exp(-2 * std::numbers::pi * cutoff * dt));
        filtered += a * (v - filtered);
        v = filtered;
      }
      mix[first + i] += v * l.gain * Envelope(l, t, length);
    }
  }
  if (recipe.loop && total >= 8) {
    // At most a quarter of the sound, so the blended head and the tail it reads never overlap. One
    // second at 22050 Hz gives a fade of 1102 samples and leaves 20948.
    const size_t fade = std::min(total / 4, static_cast<size_t>(0.05 * sampleRate));
    for (size_t i = 0; i < fade; ++i) {
      // With weight 0 at i = 0, the first sample becomes the one that followed the last sample
      // kept, so the wrap continues the original wave.
      const float w = static_cast<float>(i) / static_cast<float>(fade);
      mix[i] = mix[i] * w + mix[total - fade + i] * (1 - w);
    }
    mix.resize(total - fade);
  }
  // Scales the loudest sample to the recipe's gain, so layer gains set only the balance between
  // layers: a peak of 1.6 with gain 0.8 halves everything. Silence is left as it is, as there is
  // no peak to divide by.
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::abs(v));
  if (peak > 0) {
    const float scale = recipe.gain / peak;
    for (float& v : mix) v *= scale;
  }
  return mix;
}

}  // namespace tf
