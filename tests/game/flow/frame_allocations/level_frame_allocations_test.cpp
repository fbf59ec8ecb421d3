// Once a level has settled and nobody touches it, its frames take no memory from the heap: the
// modules, the level's behaviours, sequences, tweens, the SDK host and the service stand-ins do
// per-frame work that allocates nothing. Every catalogue level is played by the real game, and
// every one is held to it, those whose panels and hints keep starting tweens included.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/flow/get_remote_levels.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "tests/support/allocation_count.h"
#include "tests/support/booted_game.h"

namespace tf::testing {
namespace {

const std::filesystem::path Content = TF_CONTENT_DIR;
// Long enough for every level's pieces to come to rest after play starts.
constexpr double SettleSeconds = 4;
constexpr int QuietFrames = 120;

TEST(AllocationCount, CountsOnlyTheCallingThreadsAllocationsWhileItExists) {
  std::atomic<int> step{0};
  std::thread other([&] {
    while (step.load() != 1) std::this_thread::yield();
    auto elsewhere = std::make_unique<int>(2);
    step = 2;
  });
  auto before = std::make_unique<int>(0);
  AllocationCount count;
  auto one = std::make_unique<int>(1);
  std::vector<int> two(100);
  step = 1;  // the other thread allocates while this one counts
  while (step.load() != 2) std::this_thread::yield();
  count.Stop();
  auto after = std::make_unique<int>(3);
  other.join();
  EXPECT_EQ(count.count(), 2);
}

std::vector<std::string> CatalogueLevels() {
  Application::SetContentPath(Content);
  return GetRemoteLevels::ReadCatalogueFile("Levels/catalogue");
}

class LevelFrameAllocationTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelFrameAllocationTest, QuietFramesOfASettledLevelAllocateNothing) {
  const std::string& level = GetParam();
  BootedGame game(Content, std::filesystem::path(::testing::TempDir()) / ("tinyfixes-allocations-" + level));
  ASSERT_TRUE(game.ok()) << "the game scene did not come up";
  ASSERT_TRUE(game.StartLevel(level)) << level << " did not start";
  BootedGame::RunUntil(SettleSeconds, [] { return false; });

  std::vector<long> afterFrame;
  afterFrame.reserve(QuietFrames);
  {
    AllocationCount count;
    for (int i = 0; i < QuietFrames; ++i) {
      Engine::RunFrame();
      afterFrame.push_back(count.count());
    }
  }
  std::string allocating;
  for (int i = 0; i < QuietFrames; ++i) {
    const long made = afterFrame[i] - (i > 0 ? afterFrame[i - 1] : 0);
    if (made > 0) allocating += " frame " + std::to_string(i) + ": " + std::to_string(made) + ";";
  }
  EXPECT_EQ(afterFrame.back(), 0) << level << " allocated in its quiet frames:" << allocating;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LevelFrameAllocationTest, ::testing::ValuesIn(CatalogueLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace tf::testing
