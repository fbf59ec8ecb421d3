#pragma once
// A headless engine on the virtual clock for tests: fresh state per test, explicit frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"

namespace tf::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Runs `count` frames of 1/60 s.
  void Frames(int count);
  /// Runs frames until `seconds` of unscaled virtual time have passed.
  void RunFor(double seconds);
  /// A fresh, empty folder for this test.
  std::filesystem::path TempDir();
  /// tests/fixtures/<relative>
  static std::filesystem::path Fixture(const std::string& relative);
};

}  // namespace tf::testing
