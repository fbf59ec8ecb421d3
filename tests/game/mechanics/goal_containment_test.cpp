// Containment as a player sees it: a container goal holds what its solution drops in (at the
// win every item it counted sits inside the goal's drawn picture, not through its walls or over
// its rim), and the playfield keeps what the finger drops, clear of the banner strip.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/level_manager.h"
#include "game/flow/level_play.h"
#include "game/flow/solution.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/goal_zones/stawbary_col.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/input/pointer_steps.h"
#include "platform/input/step_player.h"
#include "platform/render/sprite_renderer.h"
#include "tests/game/mechanics/mechanics_fixture.h"

namespace tf::testing {
namespace {

struct ContainerCase {
  const char* level;
  const char* goal;  // path under the level's root
  std::vector<const char*> items;
};

class PlayingLevel : public MechanicsTest {
 protected:
  void SetUp() override {
    MechanicsTest::SetUp();
    SdkBridge::Use(&quiet);
  }
  static Transform* Find(const char* path) { return LevelPlay::Root()->transform().Find(path); }
  SdkBridge::QuietBackend quiet;
};

class GoalContainmentTest : public PlayingLevel, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(GoalContainmentTest, CountedItemsEndInsideTheGoalsPicture) {
  const ContainerCase& c = GetParam();
  auto solution = Solution::Load(Solution::FileOf(c.level));
  ASSERT_TRUE(solution);
  ASSERT_NE(StartPlay(c.level), nullptr);

  PointerStepPlayer::Play(solution->steps);
  ASSERT_TRUE(RunUntilWon(solution->steps.duration() + 5)) << c.level << " was not won";

  Transform* goal = Find(c.goal);
  ASSERT_TRUE(goal);
  Vector3 corners[4];
  ASSERT_TRUE(goal->gameObject().GetComponent<SpriteRenderer>()->WorldCorners(corners));
  const auto [left, right] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const auto [bottom, top] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  for (const char* item : c.items) {
    Transform* t = Find(item);
    ASSERT_TRUE(t) << item;
    const Vector3 p = t->position();
    EXPECT_TRUE(p.x > left && p.x < right && p.y > bottom && p.y < top)
        << item << " at (" << p.x << ", " << p.y << ") is outside " << c.goal << " [" << left << ", " << right
        << "] x [" << bottom << ", " << top << "]";
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedGoals, GoalContainmentTest,
                         ::testing::Values(ContainerCase{"Stones1", "PlayScene/Pot",
                                                         {"PlayScene/Stone1", "PlayScene/Stone2", "PlayScene/Stone3"}},
                                           ContainerCase{"Strawberry1", "PlayScene/Bowl", {"PlayScene/Strawberry"}},
                                           ContainerCase{"Balls1", "PlayScene/GreenHole", {"PlayScene/Green1", "PlayScene/Green2", "PlayScene/Green3"}},
                                           ContainerCase{"Balls1", "PlayScene/RedHole", {"PlayScene/Red1", "PlayScene/Red2", "PlayScene/Red3"}},
                                           ContainerCase{"Dirt1", "PlayScene/Bin", {"PlayScene/Dirt1", "PlayScene/Dirt2"}},
                                           ContainerCase{"Socks1", "PlayScene/Washer", {"PlayScene/Sock1", "PlayScene/Sock2"}}),
                         [](const auto& info) { return std::string(info.param.level) + "_" + std::to_string(info.index); });

// Let go over the bowl rather than inside it, the strawberry drops in and counts there.
TEST_F(PlayingLevel, AStrawberryLetGoAboveTheBowlFallsInAndWins) {
  ASSERT_NE(StartPlay("Strawberry1"), nullptr);
  Transform* bowl = Find("PlayScene/Bowl");
  ASSERT_TRUE(bowl);
  const Vector3 over = bowl->position() + Vector3{0, 4, 0};
  const nlohmann::json document = {{"steps", nlohmann::json::array({
      nlohmann::json{{"wait", 1.5}}, nlohmann::json{{"press", {-3, 5}}},
      nlohmann::json{{"drag", {{over.x, over.y}}}, {"seconds", 0.7}}, nlohmann::json{{"wait", 0.5}},
      nlohmann::json{{"release", true}}})}};
  std::string error;
  auto steps = PointerSteps::FromJson(document, error);
  ASSERT_TRUE(steps) << error;
  const int startsBefore = Mechanics::LevelCompStarts();
  PointerStepPlayer::Play(*steps);
  RunFor(steps->duration() - 0.05);
  EXPECT_EQ(Mechanics::LevelCompStarts(), startsBefore) << "won while still held above the bowl";
  EXPECT_TRUE(RunUntilWon(4)) << "the strawberry did not drop into the bowl";
  EXPECT_EQ(Mechanics::LastCompletion().behaviour, "StawbaryCol");
  EXPECT_EQ(bowl->gameObject().GetComponent<StawbaryCol>()->counter, 1);
}

struct DropCase {
  const char* level;
  const char* item;  // a draggable, path under the level's root
};

class PlayfieldTest : public PlayingLevel, public ::testing::WithParamInterface<DropCase> {};

// Dragged down into the banner strip and let go, an item comes to rest above it, on screen.
TEST_P(PlayfieldTest, AnItemDroppedOnTheBannerStripStaysAboveIt) {
  constexpr float BannerTop = -9.2f;         // world y of the strip's top edge
  constexpr float ScreenHalfWidth = 5.07f;  // the narrowest shipped screen, 720 x 1560, at orthographic size 11
  ASSERT_NE(StartPlay(GetParam().level), nullptr);
  Transform* item = Find(GetParam().item);
  ASSERT_TRUE(item);
  const Vector3 from = item->position();
  const nlohmann::json document = {{"steps", nlohmann::json::array({
      nlohmann::json{{"wait", 1.5}}, nlohmann::json{{"press", {from.x, from.y}}},
      nlohmann::json{{"drag", {{-5.5, -10.6}}}, {"seconds", 1.2}}, nlohmann::json{{"wait", 1.0}},
      nlohmann::json{{"release", true}}, nlohmann::json{{"wait", 2.0}}})}};
  std::string error;
  auto steps = PointerSteps::FromJson(document, error);
  ASSERT_TRUE(steps) << error;
  PointerStepPlayer::Play(*steps);
  RunFor(steps->duration() + 0.2);
  const Vector3 at = item->position();
  EXPECT_GT(at.y, BannerTop) << GetParam().item << " rests at y " << at.y;
  EXPECT_GT(at.x, -ScreenHalfWidth) << GetParam().item << " rests at x " << at.x;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlayfieldTest,
                         ::testing::Values(DropCase{"Strawberry1", "PlayScene/Strawberry"}, DropCase{"Stones1", "PlayScene/Stone1"},
                                           DropCase{"Balls1", "PlayScene/Green1"}, DropCase{"Dirt1", "PlayScene/Dirt1"},
                                           DropCase{"Turnip1", "PlayScene/Turnip"}, DropCase{"Bacteria1", "PlayScene/Capsule"},
                                           DropCase{"Wasp1", "PlayScene/Swatter"}, DropCase{"FrogKiss1", "PlayScene/Frog"},
                                           DropCase{"Shave1", "PlayScene/Trimmer"}, DropCase{"Socks1", "PlayScene/Sock1"}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace tf::testing
