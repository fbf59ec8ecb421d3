// Recorded pointer scripts (--replay): raw bytes through the script file reader; what it accepts
// must survive its own writer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/input/input_script.h"

namespace {

// Each input overwrites this one scratch file, is loaded from it, and if accepted goes through
// ToJson and FromJson to be compared.
std::filesystem::path file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  // The process id keeps fuzzers running side by side from overwriting each other's input.
  file = std::filesystem::temp_directory_path() / ("tf-fuzz-script-" + std::to_string(getpid()) + ".json");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    // The inner scope closes the stream, flushing the bytes before Load opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto script = tf::InputScript::Load(file);
  if (!script) return 0;
  auto again = tf::InputScript::FromJson(script->ToJson(), file.string());
  // Only the events are compared.
  if (!again || again->events != script->events) {
    std::fprintf(stderr, "an accepted script does not read back as written\n");
    std::abort();
  }
  return 0;
}
