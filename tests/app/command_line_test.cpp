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
      {"--frames", "0"}, {"--frames", "many"}, {"--unknown"}, {"--content", "/no/such/folder"}, {"--data-dir"},
      {"--ads-fill", "1.5"}, {"--consent-region", "mars"}, {"--consent-choice", "maybe"},
      {"--replay", "/no/such/script.json"}};
  for (const auto& args : bad) {
    int exitCode = -1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Parse(args, exitCode)) << args.front();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 2) << args.front();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
  }
}

TEST(CommandLineTest, ServiceOptionsAndTheJournalSubcommand) {
  int exitCode = -1;
  auto line = Parse({"--offline", "--ads-fill", "0.5", "--consent-region", "eea", "--consent-choice", "reject",
                     "--remote-config", "http://localhost:9/t.json", "--accept-privacy"},
                    exitCode);
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->offline);
  EXPECT_EQ(line->adsFill, 0.5);
  EXPECT_EQ(line->consentRegion, "eea");
  EXPECT_EQ(line->consentChoice, "reject");
  EXPECT_EQ(line->remoteConfig, "http://localhost:9/t.json");
  EXPECT_TRUE(line->acceptPrivacy);
  EXPECT_FALSE(line->journal);

  auto journal = Parse({"journal", "--service", "AdMob", "--json", "--data-dir", "/tmp/j"}, exitCode);
  ASSERT_TRUE(journal);
  EXPECT_TRUE(journal->journal);
  EXPECT_EQ(journal->journalService, "AdMob");
  EXPECT_FALSE(journal->journalName);
  EXPECT_TRUE(journal->journalJson);
  EXPECT_EQ(journal->dataDir, "/tmp/j");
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
