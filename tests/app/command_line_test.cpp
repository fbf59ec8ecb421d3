#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace tf {
namespace {

std::optional<CommandLine> Parse(std::vector<std::string> args, int& exitCode) {
  args.insert(args.begin(), "tinyfixes");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), exitCode);
}

TEST(CommandLineTest, ReadsEveryOption) {
  int exitCode = -1;
  auto line = Parse({"--headless", "--frames", "120", "--data-dir", "/tmp/tf-data", "--scene", "Gameplay"}, exitCode);
  ASSERT_TRUE(line);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(line->headless);
  EXPECT_EQ(line->frames, 120);
  EXPECT_EQ(line->dataDir, "/tmp/tf-data");
  EXPECT_EQ(line->scene, "Gameplay");
}

TEST(CommandLineTest, BadArgumentsAreRefusedWithExitCode2) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames", "0"}, {"--frames", "many"}, {"--unknown"}, {"--content", "/no/such/folder"}, {"--data-dir"}};
  for (const auto& args : bad) {
    int exitCode = -1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Parse(args, exitCode)) << args.front();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 2) << args.front();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
  }
}

TEST(CommandLineTest, DataDirDefaultsToXdgDataHome) {
  setenv("XDG_DATA_HOME", "/tmp/xdg-home", 1);
  EXPECT_EQ(DefaultDataDir(), "/tmp/xdg-home/tinyfixes");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(DefaultDataDir(), "/home/player/.local/share/tinyfixes");
}

}  // namespace
}  // namespace tf
