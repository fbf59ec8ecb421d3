// The levels that offer premium tools: a tool unlocked by a watched video wins its level by the
// level's own mechanic through the part it brings, and a video closed early leaves the default
// tool in play and says so.
// Videos come from the ad overlay stand-in, so the game is paused under them as on a phone.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/flow/change_sprite_from_selection.h"
#include "game/flow/item_selection_panel.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_play.h"
#include "game/flow/solution.h"
#include "game/flow/solution_check.h"
#include "game/mechanics/conventions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/input/step_player.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/ad_overlay_model.h"
#include "platform/services/service_settings.h"
#include "platform/ui/toast.h"
#include "tests/game/mechanics/mechanics_fixture.h"

namespace tf::testing {
namespace {

// Rewarded videos as the ad stand-in shows them: a full-screen overlay that grants the reward
// only if it was watched to its end (content/services.json's "rewardedWatch" decides).
class OverlayVideos : public SdkBridge::QuietBackend {
 public:
  std::vector<std::string> placements;
  void ShowRewarded(std::function<void()> onRewarded, const std::string& placement) override {
    placements.push_back(placement);
    AdOverlays::ShowFullScreen(AdOverlayKind::Rewarded, placement, [onRewarded](const AdOverlayOutcome& outcome) {
      if (outcome.rewardEarned && onRewarded) onRewarded();
    });
  }
};

struct PremiumTool {
  const char* level;
  const char* placement;  // its ToolEvent entry, also the name of its solution fixture
  int index;              // in the panel's ToolEvent and the level's Tools
};

void PrintTo(const PremiumTool& tool, std::ostream* os) { *os << tool.level << " " << tool.placement; }

const PremiumTool Tools[] = {
    {"EarBud1", "EarScoop", 0},   {"EarBud1", "EarVacuum", 1},   {"NoseHair1", "NoseTweezers", 0},
    {"LegShave1", "LegShaver", 0}, {"LegShave1", "LegWaxStrip", 1}, {"HammerNail1", "NailMallet", 0},
};

class PremiumToolTest : public MechanicsTest, public ::testing::WithParamInterface<PremiumTool> {
 protected:
  void SetUp() override {
    MechanicsTest::SetUp();
    SdkBridge::Use(&videos);
    ServiceSettings::Override("/ads/overlay/rewardedSeconds", 2.0);
    ServiceSettings::Override("/ads/overlay/rewardedSkipSeconds", 1.0);
    AdOverlays::Reset();
    Toast::Clear();
  }
  void TearDown() override {
    AdOverlays::Reset();
    Toast::Clear();
    ServiceSettings::Reset();
    MechanicsTest::TearDown();
  }

  static Solution Load(const std::filesystem::path& file) {
    auto solution = Solution::Load(file);
    EXPECT_TRUE(solution) << file;
    return solution.value_or(Solution{});
  }
  static std::filesystem::path PremiumSolution(const PremiumTool& tool) {
    return std::filesystem::path(TF_FIXTURES_DIR) / "premium_tools" / (std::string(tool.level) + "-" + tool.placement + ".json");
  }
  static ItemSelectionPanel& Panel(LevelManager& level) {
    return *level.UnlockItemPanel->GetComponent<ItemSelectionPanel>();
  }
  /// Whether the level's default tool is the one in play: shown and draggable.
  static bool DefaultToolInPlay(LevelManager& level) {
    if (!level.targethint || !level.targethint->activeInHierarchy()) return false;
    if (level.targetObjDraggger) return true;
    auto* picture = level.targethint->GetComponent<SpriteRenderer>();  // a tool that keeps its body
    return picture && picture->enabled();
  }

  OverlayVideos videos;
};

TEST_P(PremiumToolTest, AToolFromAWatchedVideoWinsByTheLevelsMechanic) {
  const PremiumTool tool = GetParam();
  ServiceSettings::Override("/ads/overlay/rewardedWatch", true);
  LevelManager* level = StartPlay(tool.level);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(Panel(*level).ToolEvent.at(tool.index), tool.placement);
  const Solution solution = Load(PremiumSolution(tool));

  PointerStepPlayer::Play(solution.steps);
  ASSERT_TRUE(RunUntilWon(solution.steps.duration() + 10)) << tool.placement << " did not win " << tool.level;
  EXPECT_EQ(videos.placements, std::vector<std::string>{tool.placement});
  EXPECT_EQ(SolutionCheck::Differences(solution.expect, *LevelPlay::Root(), SolutionCheck::LastWinner()),
            std::vector<std::string>{});
  EXPECT_FALSE(level->UnlockItemPanel->activeSelf());
  EXPECT_FALSE(DefaultToolInPlay(*level));
  EXPECT_TRUE(level->Tools.at(tool.index)->activeInHierarchy());
  EXPECT_EQ(level->_ChangeSpriteFromSelection->EarBudSprite->sprite, Panel(*level).EarBudSps.at(tool.index));
}

// The win above must come from what the tool brings: with its working part switched off as soon
// as it is granted, the same moves do not win.
TEST_P(PremiumToolTest, WithoutItsWorkingPartThePremiumToolDoesNotWin) {
  const PremiumTool tool = GetParam();
  ServiceSettings::Override("/ads/overlay/rewardedWatch", true);
  LevelManager* level = StartPlay(tool.level);
  ASSERT_NE(level, nullptr);
  const Solution solution = Load(PremiumSolution(tool));
  PointerStepPlayer::Play(solution.steps);
  GameObject& part = *level->Tools.at(tool.index);
  for (int frames = 0; !part.activeInHierarchy() && frames < 600; ++frames) Frames(1);
  ASSERT_TRUE(part.activeInHierarchy()) << tool.placement << " was not granted";
  for (Behaviour* b : part.GetComponentsInChildren<Behaviour>(true)) b->SetEnabled(false);
  EXPECT_FALSE(RunUntilWon(solution.steps.duration() + 5)) << tool.level << " was won without " << tool.placement;
}

// Skipping the video leaves the offer up and the default tool in play, with a word of why; the
// player then declines and wins with the default tool by the level's shipped solution.
TEST_P(PremiumToolTest, AVideoClosedEarlyKeepsTheDefaultTool) {
  const PremiumTool tool = GetParam();
  ServiceSettings::Override("/ads/overlay/rewardedWatch", false);
  LevelManager* level = StartPlay(tool.level);
  ASSERT_NE(level, nullptr);
  Frames(40);  // the play scene and its panel are up
  ASSERT_TRUE(level->UnlockItemPanel->activeInHierarchy());

  Panel(*level).SelectTool(tool.index);
  Frames(1);
  ASSERT_TRUE(AdOverlays::FullScreen()) << "the video covers the game";
  RunFor(3);
  EXPECT_FALSE(AdOverlays::FullScreen());
  EXPECT_EQ(Toast::current(), ItemSelectionPanel::NotWatchedText);
  EXPECT_TRUE(level->UnlockItemPanel->activeInHierarchy());
  EXPECT_TRUE(level->HaveToShow);
  EXPECT_TRUE(DefaultToolInPlay(*level));
  EXPECT_FALSE(level->Tools.at(tool.index)->activeSelf());

  const Solution shipped = Load(Solution::FileOf(tool.level));
  PointerStepPlayer::Play(shipped.steps);
  ASSERT_TRUE(RunUntilWon(shipped.steps.duration() + 5));
  EXPECT_EQ(SolutionCheck::Differences(shipped.expect, *LevelPlay::Root(), SolutionCheck::LastWinner()),
            std::vector<std::string>{});
  EXPECT_EQ(videos.placements, std::vector<std::string>{tool.placement});
}

INSTANTIATE_TEST_SUITE_P(Levels, PremiumToolTest, ::testing::ValuesIn(Tools),
                         [](const ::testing::TestParamInfo<PremiumTool>& info) {
                           return std::string(info.param.level) + "_" + info.param.placement;
                         });

}  // namespace
}  // namespace tf::testing
