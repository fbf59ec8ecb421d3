/*
 * Judges the synthesizer by measuring rendered samples instead of comparing them with stored
 * audio: zero crossings stand in for pitch, the largest magnitude for loudness, and the
 * differences between neighbouring samples for clicks. The first three cases build a one-layer
 * recipe in code, change a field or two and render it. The last two go through the JSON parser,
 * first with a document full of mistakes and then with the recipe file under tools, whose sounds
 * are all rendered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/audio/sound_synth.h"

namespace tf {
namespace {

using nlohmann::json;

// Counts sign changes between neighbours inside [from, to). Zero counts as positive, so 0.1, 0,
// 0.1 adds nothing and -0.1, 0 adds one. The pair that straddles from is left out, so adjacent
// ranges never count a crossing twice.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int count = 0;
  for (size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++count;
  return count;
}

float Peak(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  return peak;
}

// Leaving to at 0 must hold the pitch at from: the 441 Hz tone below relies on it.
SoundRecipe Tone(SynthWave wave, float from, float to = 0) {
  SoundRecipe r;
  r.name = "tone";
  r.duration = 1.0f;
  SoundLayer l;
  l.wave = wave;
  l.from = from;
  l.to = to;
  r.layers.push_back(l);
  return r;
}

TEST(SoundSynthTest, RendersThePitchLengthAndPeakItIsAskedFor) {
  std::vector<float> s = SynthesizeSound(Tone(SynthWave::Sine, 441), 22050);
  ASSERT_EQ(s.size(), 22050u);
  // A sine crosses zero twice per period, so 441 Hz over one second gives 882; the margin of 3
  // allows for the two ends.
  EXPECT_NEAR(ZeroCrossings(s, 0, s.size()), 882, 3);
  EXPECT_NEAR(Peak(s), 0.8f, 1e-5f);

  std::vector<float> sweep = SynthesizeSound(Tone(SynthWave::Square, 200, 800), 22050);
  int first = ZeroCrossings(sweep, 0, 11025), second = ZeroCrossings(sweep, 11025, 22050);
  // If the frequency rises linearly, the halves average 350 and 650 Hz, a ratio of about 1.86,
  // which only just clears 1.8.
  EXPECT_GT(second, first * 1.8) << "an upward sweep crosses zero faster later";
}

TEST(SoundSynthTest, LayersStartLateAndNoiseFollowsItsSeed) {
  SoundRecipe r = Tone(SynthWave::Noise, 440);
  r.layers[0].start = 0.5f;
  std::vector<float> a = SynthesizeSound(r, 8000);
  // A start of 0.5 s at 8000 samples per second is 4000 samples, and they must be exactly zero.
  EXPECT_TRUE(std::all_of(a.begin(), a.begin() + 4000, [](float v) { return v == 0; }));
  EXPECT_GT(Peak(std::vector<float>(a.begin() + 4000, a.end())), 0.5f);
  EXPECT_EQ(SynthesizeSound(r, 8000), a) << "the same recipe renders the same samples";
  r.seed = 2;
  EXPECT_NE(SynthesizeSound(r, 8000), a);
}

TEST(SoundSynthTest, LoopingSoundsJoinTheirEndToTheirStart) {
  SoundRecipe r = Tone(SynthWave::Saw, 97);
  // Without a release the tone does not fade out, so the plain render ends mid-wave and leaves the
  // gap that the last check needs.
  r.layers[0].release = 0;
  std::vector<float> plain = SynthesizeSound(r, 22050);
  r.loop = true;
  std::vector<float> looped = SynthesizeSound(r, 22050);
  ASSERT_LT(looped.size(), plain.size());
  float largestStep = 0;
  for (size_t i = 1; i < looped.size(); ++i) largestStep = std::max(largestStep, std::abs(looped[i] - looped[i - 1]));
  // A saw jumps once per period; the seam must be no worse than the waveform's own steps.
  EXPECT_LE(std::abs(looped.front() - looped.back()), largestStep + 1e-6f);
  EXPECT_GT(std::abs(plain.front() - plain.back()), 0.1f) << "without the blend the seam clicks";
}

TEST(SoundSynthTest, BadRecipesNameEveryProblemByPath) {
  json doc = json::parse(R"({ "sampleRate": 100, "sounds": [
      { "name": "a", "layers": [ { "wave": "organ" } ] },
      { "name": "a", "duration": -1, "layers": [ { "sustain": 2 } ] },
      { "layers": [] } ] })");
  SoundBook book;
  book.sampleRate = 123;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseSoundBook(doc, book, errors));
  EXPECT_EQ(book.sampleRate, 123) << "the output is untouched on failure";
  // Errors are compared by position, so the parser must report them in this order. A repeated name
  // is blamed on the second sound that uses it.
  const std::vector<std::string> expectedPaths = {"/sampleRate", "/sounds/0/layers/0/wave", "/sounds/1/name",
                                                  "/sounds/1/duration", "/sounds/1/layers/0/sustain",
                                                  "/sounds/2/name", "/sounds/2/layers"};
  ASSERT_EQ(errors.size(), expectedPaths.size());
  for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(expectedPaths[i] + ": ", 0), 0u) << errors[i];
}

TEST(SoundSynthTest, TheGameRecipeFileRendersEveryEffect) {
  std::ifstream in(std::string(TF_FIXTURES_DIR) + "/../../tools/sounds.json");
  ASSERT_TRUE(in);
  SoundBook book;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseSoundBook(json::parse(in), book, errors)) << (errors.empty() ? "" : errors[0]);
  std::vector<std::string> names;
  for (const SoundRecipe& r : book.sounds) {
    names.push_back(r.name);
    std::vector<float> s = SynthesizeSound(r, book.sampleRate);
    EXPECT_NEAR(Peak(s), r.gain, 1e-4f) << r.name << " is silent or clipped";
  }
  // Only these names are required; the recipe file may hold more sounds.
  for (const char* wanted : {"pop", "click", "whoosh", "success", "fail", "drag_loop", "splash", "squeak", "hit", "coin"})
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
}

}  // namespace
}  // namespace tf
