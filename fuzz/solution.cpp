// Level solution files: raw bytes through the file reader, which parses and checks the steps and
// the expected end state. A refused file must say why.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "game/flow/solution.h"

namespace {

std::filesystem::path file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  file = std::filesystem::temp_directory_path() / ("tf-fuzz-solution-" + std::to_string(getpid()) + ".json");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  if (!Solution::Read(file, error) && error.empty()) {
    std::fprintf(stderr, "solution refused without a reason\n");
    std::abort();
  }
  return 0;
}
