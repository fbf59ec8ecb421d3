// Containment as a player sees it: a container goal holds what its solution drops in (at the
// win every item it counted sits inside the goal's drawn picture, not through its walls or over
// its rim), and the playfield keeps what the finger drops, clear of the banner strip.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/flow/level_manager.h"
#include "game/flow/level_play.h"
#include "game/flow/solution.h"
#include "game/mechanics/conventions.h"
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

struct DropInCase {
  const char* level;
  const char* goal;  // path under the level's root; items are let go 4 units above it
  std::vector<const char*> items;
  const char* completedBy;
  const char* before = "[]";  // steps that clear the way first, as a solution writes them
};

void PrintTo(const DropInCase& c, std::ostream* os) { *os << c.level; }

class DropInTest : public PlayingLevel, public ::testing::WithParamInterface<DropInCase> {
 protected:
  // The steps that carry each of the first `count` items in turn from where it floats to `to`
  // and let it go there, after clearing the way when `clearFirst`.
  static std::optional<PointerSteps> CarryEachTo(const DropInCase& c, Vector2 to, size_t count, bool clearFirst) {
    nlohmann::json steps = clearFirst ? nlohmann::json::parse(c.before) : nlohmann::json::array();
    steps.insert(steps.begin(), nlohmann::json{{"wait", 1.5}});
    for (size_t i = 0; i < count; ++i) {
      Transform* item = Find(c.items[i]);
      if (!item) return std::nullopt;
      const Vector3 from = item->position();
      steps.push_back({{"press", {from.x, from.y}}});
      steps.push_back({{"drag", {{to.x, to.y}}}, {"seconds", 0.7}});
      steps.push_back({{"wait", 0.5}});
      steps.push_back({{"release", true}});
      if (i + 1 < count) steps.push_back({{"wait", 1.0}});
    }
    std::string error;
    auto parsed = PointerSteps::FromJson({{"steps", steps}}, error);
    EXPECT_TRUE(parsed) << error;
    return parsed;
  }
};

// Let go over the goal rather than inside it, each item drops in and counts there.
TEST_P(DropInTest, ItemsLetGoAboveTheGoalFallInAndWin) {
  const DropInCase& c = GetParam();
  ASSERT_NE(StartPlay(c.level), nullptr);
  Transform* goal = Find(c.goal);
  ASSERT_TRUE(goal);
  const Vector3 over = goal->position() + Vector3{0, 4, 0};
  auto steps = CarryEachTo(c, {over.x, over.y}, c.items.size(), true);
  ASSERT_TRUE(steps);
  const int startsBefore = Mechanics::LevelCompStarts();
  PointerStepPlayer::Play(*steps);
  RunFor(steps->duration() - 0.05);
  EXPECT_EQ(Mechanics::LevelCompStarts(), startsBefore) << "won while the last item was still held above the goal";
  EXPECT_TRUE(RunUntilWon(5)) << "what was let go above " << c.goal << " did not drop in";
  EXPECT_EQ(Mechanics::LastCompletion().behaviour, c.completedBy);
}

// Let go beside the goal, an item falls to the floor and rests there on screen, uncounted.
TEST_P(DropInTest, AnItemLetGoBesideTheGoalRestsOnTheFloor) {
  constexpr float BannerTop = -9.2f;
  const DropInCase& c = GetParam();
  ASSERT_NE(StartPlay(c.level), nullptr);
  auto steps = CarryEachTo(c, {-3.5f, 0.0f}, 1, false);
  ASSERT_TRUE(steps);
  const int startsBefore = Mechanics::LevelCompStarts();
  PointerStepPlayer::Play(*steps);
  RunFor(steps->duration() + 3);
  const Vector3 at = Find(c.items[0])->position();
  EXPECT_LT(at.y, -7.5f) << c.items[0] << " did not fall, it is at y " << at.y;
  EXPECT_GT(at.y, BannerTop) << c.items[0] << " fell through the floor to y " << at.y;
  EXPECT_NEAR(at.x, -3.5f, 0.5f) << c.items[0] << " drifted sideways";
  EXPECT_EQ(Mechanics::LevelCompStarts(), startsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLevels, DropInTest,
    ::testing::Values(DropInCase{"Strawberry1", "PlayScene/Bowl", {"PlayScene/Strawberry"}, "StawbaryCol"},
                      DropInCase{"Dirt1", "PlayScene/Bin", {"PlayScene/Dirt1", "PlayScene/Dirt2"}, "FinalCol"},
                      DropInCase{"Stones1", "PlayScene/Pot", {"PlayScene/Stone1", "PlayScene/Stone2", "PlayScene/Stone3"},
                                 "StoneCollider"},
                      DropInCase{"Socks1", "PlayScene/Washer", {"PlayScene/Sock1", "PlayScene/Sock2"}, "FinalCol"},
                      DropInCase{"ColaMint1", "PlayScene/Mouth", {"PlayScene/Mint"}, "Mentos"},
                      DropInCase{"ColaMint2", "PlayScene/Mouth", {"PlayScene/Mint"}, "Mentos",
                                 R"([{"press": [1.5, -2.75]}, {"drag": [[-3.5, -6.0]], "seconds": 0.8},
                                     {"wait": 0.5}, {"release": true}, {"wait": 0.4}])"}),
    [](const auto& info) { return std::string(info.param.level); });

// The cap is solid: a mint let go over the capped bottle comes to rest on the cap, and nothing fizzes.
TEST_F(PlayingLevel, TheCapKeepsAFallingMintOutOfTheBottle) {
  ASSERT_NE(StartPlay("ColaMint2"), nullptr);
  Transform* cap = Find("PlayScene/Cap");
  Transform* mint = Find("PlayScene/Mint");
  ASSERT_TRUE(cap && mint);
  const Vector3 capAt = cap->position();
  const nlohmann::json document = {{"steps", nlohmann::json::array({
      nlohmann::json{{"wait", 1.5}}, nlohmann::json{{"press", {-3, 4}}},
      nlohmann::json{{"drag", {{capAt.x, capAt.y + 4}}}, {"seconds", 0.7}}, nlohmann::json{{"wait", 0.5}},
      nlohmann::json{{"release", true}}})}};
  std::string error;
  auto steps = PointerSteps::FromJson(document, error);
  ASSERT_TRUE(steps) << error;
  const int startsBefore = Mechanics::LevelCompStarts();
  PointerStepPlayer::Play(*steps);
  EXPECT_FALSE(RunUntilWon(steps->duration() + 4));
  EXPECT_EQ(Mechanics::LevelCompStarts(), startsBefore);
  EXPECT_NEAR(cap->position().x, capAt.x, 0.2f) << "the falling mint knocked the cap off";
  EXPECT_LT(mint->position().y, capAt.y + 1.5f) << "the mint did not fall onto the cap";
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
                                           DropCase{"Shave1", "PlayScene/Trimmer"}, DropCase{"Socks1", "PlayScene/Sock1"},
                                           DropCase{"ColaMint1", "PlayScene/Mint"}, DropCase{"ColaMint2", "PlayScene/Mint"}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace tf::testing
