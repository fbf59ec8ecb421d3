#pragma once
// Inputs the fuzz targets once crashed on, kept in fuzz/regressions/<target>/ so that every
// build replays them, with or without clang.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tf::testing {

/// Every file of fuzz/regressions/<target>/, in name order.
inline std::vector<std::filesystem::path> FuzzRegressions(const std::string& target) {
  const auto folder = std::filesystem::path(TF_FIXTURES_DIR) / ".." / ".." / "fuzz" / "regressions" / target;
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

inline std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace tf::testing
