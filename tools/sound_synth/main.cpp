// sound_synth: renders the game's sound effects from a recipe file into WAV files.
//   sound_synth <recipes.json> <output folder>
// Exits non-zero with one line per problem when the recipes are not usable.

#include <filesystem>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/audio/sound_synth.h"
#include "platform/audio/wav.h"

int main(int argc, char** argv) {
  // argc includes the program name, so two arguments make 3. Wrong usage exits with 2, every later
  // failure with 1.
  if (argc != 3) {
    std::cerr << "usage: sound_synth <recipes.json> <output folder>\n";
    return 2;
  }
  const std::filesystem::path recipes = argv[1];
  const std::filesystem::path outDir = argv[2];
  std::ifstream in(recipes);
  if (!in) {
    std::cerr << recipes.string() << ": cannot be read\n";
    return 1;
  }
  // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
  nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded()) {
    std::cerr << recipes.string() << ": not valid JSON\n";
    return 1;
  }
  tf::SoundBook book;
  std::vector<std::string> errors;
  // Recipes are checked before the folder is created, so a rejected book leaves no output behind.
  if (!tf::ParseSoundBook(document, book, errors)) {
    for (const std::string& e : errors) std::cerr << recipes.string() << ": " << e << "\n";
    return 1;
  }
  std::error_code ec;
  // With ec this call does not throw; if the folder is missing afterwards, opening the first
  // sound's file fails and is reported below.
  std::filesystem::create_directories(outDir, ec);
  for (const tf::SoundRecipe& recipe : book.sounds) {
    std::vector<float> samples = tf::SynthesizeSound(recipe, book.sampleRate);
    std::vector<std::uint8_t> wav = tf::EncodeWav(tf::PcmFromFloats(samples, book.sampleRate));
    const std::filesystem::path file = outDir / (recipe.name + ".wav");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // A failed open also ends up here, because writing to such a stream leaves it failed. The run
    // stops at that sound, and files already written stay.
    if (!out) {
      std::cerr << file.string() << ": cannot be written\n";
      return 1;
    }
  }
  return 0;
}
