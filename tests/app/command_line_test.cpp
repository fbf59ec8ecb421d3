/*
 * Feeds argument lists to ParseCommandLine and checks either the options it returns or its
 * refusal, which means no result, exit code 2 and exactly one line on stderr. The Parse helper
 * turns each list into an argv, so the tests list only what follows the program name. The last
 * test covers the default data folder, which is derived from environment variables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace tf {
namespace {

// Adds the program name in front, as a real argv has it. The pointers are taken after that
// insertion, because inserting moves the strings, and they stay valid through the call because
// `args` is this function's own copy.
std::optional<CommandLine> Parse(std::vector<std::string> args, int& exitCode) {
  args.insert(args.begin(), "tinyfixes");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), exitCode);
}

TEST(CommandLineTest, ReadsEveryOption) {
  // Starts at a value no test expects, so the 0 checked below must have been written by the
  // parser.
  int exitCode = -1;
  auto line = Parse({"--headless", "--frames", "120", "--data-dir", "/tmp/tf-data", "--scene", "Gameplay"}, exitCode);
  ASSERT_TRUE(line);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(line->headless);
  EXPECT_EQ(line->frames, 120);
  EXPECT_EQ(line->dataDir, "/tmp/tf-data");
  EXPECT_EQ(line->scene, "Gameplay");
}

// A run that plays itself cannot wait for a person, in a window either: it answers the first
// launch's privacy panel and consent form itself.
TEST(CommandLineTest, AutoplayAnswersTheFirstLaunchItselfAndVerboseIsOptIn) {
  int exitCode = -1;
  auto plain = Parse({}, exitCode);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->acceptPrivacy);
  EXPECT_FALSE(plain->answerConsentForm);
  EXPECT_FALSE(plain->verbose);
  // Neither privacy option is given here; --autoplay alone must switch both on.
  auto autoplay = Parse({"--autoplay", "2", "--verbose"}, exitCode);
  ASSERT_TRUE(autoplay);
  EXPECT_TRUE(autoplay->acceptPrivacy);
  EXPECT_TRUE(autoplay->answerConsentForm);
  EXPECT_TRUE(autoplay->verbose);
}

TEST(CommandLineTest, BadArgumentsAreRefusedWithExitCode2) {
  // Covers a number that is too small, text in place of a number, an unknown option, paths that do
  // not exist, an option without its value, a fill of 1.5 and words outside the accepted choices.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames", "0"}, {"--frames", "many"}, {"--unknown"}, {"--content", "/no/such/folder"}, {"--data-dir"},
      {"--ads-fill", "1.5"}, {"--consent-region", "mars"}, {"--consent-choice", "maybe"},
      {"--replay", "/no/such/script.json"}};
  for (const auto& args : bad) {
    int exitCode = -1;
    // Captured anew for each case, so the line count below belongs to this case alone.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Parse(args, exitCode)) << args.front();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 2) << args.front();
    // Counting newlines demands a message that ends its line and is not followed by a usage text.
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
  // 0.5 has an exact binary form, so plain equality holds.
  EXPECT_EQ(line->adsFill, 0.5);
  EXPECT_EQ(line->consentRegion, "eea");
  EXPECT_EQ(line->consentChoice, "reject");
  EXPECT_EQ(line->remoteConfig, "http://localhost:9/t.json");
  EXPECT_TRUE(line->acceptPrivacy);
  EXPECT_FALSE(line->journal);

  // The leading word selects the subcommand, which still accepts the common --data-dir. No name
  // filter is given, so journalName must stay unset.
  auto journal = Parse({"journal", "--service", "AdMob", "--json", "--data-dir", "/tmp/j"}, exitCode);
  ASSERT_TRUE(journal);
  EXPECT_TRUE(journal->journal);
  EXPECT_EQ(journal->journalService, "AdMob");
  EXPECT_FALSE(journal->journalName);
  EXPECT_TRUE(journal->journalJson);
  EXPECT_EQ(journal->dataDir, "/tmp/j");
}

TEST(CommandLineTest, LevelsByNameMustHaveAResource) {
  int exitCode = -1;
  auto one = Parse({"--level", "Dirt1", "--record", "/tmp/Dirt1.json", "--frames", "600"}, exitCode);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->level, "Dirt1");
  // --autoplay takes either names or a count: "Socks1,Dirt1" fills the list and sets the count to
  // 2, while "5" below sets the count and leaves the list empty.
  auto named = Parse({"--autoplay", "Socks1,Dirt1"}, exitCode);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->autoplayLevels, (std::vector<std::string>{"Socks1", "Dirt1"}));
  EXPECT_EQ(named->autoplay, 2);
  auto counted = Parse({"--autoplay", "5"}, exitCode);
  ASSERT_TRUE(counted);
  EXPECT_EQ(counted->autoplay, 5);
  EXPECT_TRUE(counted->autoplayLevels.empty());

  // "../Levels/Dirt1" is refused although Dirt1 itself is a level, so a path does not pass as a
  // name. "Dirt1," fails for the empty name after the comma, and the last case for combining two
  // options that are each valid alone.
  const std::vector<std::vector<std::string>> bad = {
      {"--level", "NoSuchLevel"}, {"--level", "../Levels/Dirt1"}, {"--autoplay", "Dirt1,NoSuchLevel"},
      {"--autoplay", "Dirt1,"}, {"--level", "Dirt1", "--autoplay", "2"}};
  for (const auto& args : bad) {
    testing::internal::CaptureStderr();
    // Labelled by the second argument, since the first is the same in several cases.
    EXPECT_FALSE(Parse(args, exitCode)) << args[1];
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 2) << args[1];
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
  }
}

TEST(CommandLineTest, DataDirDefaultsToXdgDataHome) {
  // XDG_DATA_HOME takes precedence; once it is unset, the folder is built from HOME with
  // .local/share added.
  setenv("XDG_DATA_HOME", "/tmp/xdg-home", 1);
  EXPECT_EQ(DefaultDataDir(), "/tmp/xdg-home/tinyfixes");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(DefaultDataDir(), "/home/player/.local/share/tinyfixes");
}

}  // namespace
}  // namespace tf
