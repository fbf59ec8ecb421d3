// Every level of the catalogue, played through the flow with its recorded solution, is won.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/flow/level_manager.h"
#include "game/mechanics/conventions.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/game_object.h"
#include "platform/input/input_script.h"
#include "tests/game/mechanics/mechanics_fixture.h"

namespace tf::testing {
namespace {

std::vector<std::string> CatalogueLevels() {
  nlohmann::json catalogue = ContentLoader::ReadJsonFile(std::string(TF_CONTENT_DIR) + "/Resources/Levels/catalogue.json");
  std::vector<std::string> names;
  if (catalogue.is_object() && catalogue["levels"].is_array())
    for (const auto& name : catalogue["levels"]) names.push_back(name.get<std::string>());
  return names;
}

class LevelSolutionTest : public MechanicsTest, public ::testing::WithParamInterface<std::string> {
 protected:
  /// Loads the level through the flow and runs until its play has started.
  LevelManager* StartPlay(const std::string& level) {
    MakeGameScene(level);
    for (int frames = 0; !(LevelManager::instance && LevelManager::instance->IsPlaying()) && frames < 400; ++frames)
      Frames(1);
    return LevelManager::instance && LevelManager::instance->IsPlaying() ? LevelManager::instance : nullptr;
  }
  std::optional<InputScript> Solution(const std::string& level) {
    return InputScript::Load(std::string(TF_CONTENT_DIR) + "/Solutions/" + level + ".json");
  }
};

TEST_P(LevelSolutionTest, SolutionWinsTheLevel) {
  const std::string level = GetParam();
  auto script = Solution(level);
  ASSERT_TRUE(script) << "no solution for " << level;
  LevelManager* manager = StartPlay(level);
  ASSERT_NE(manager, nullptr) << level << " was not created or never started";

  const int startsBefore = Mechanics::LevelCompStarts();
  InputScript::Play(*script);
  const int limit = script->lastFrame() + 5 * 60;
  for (int frames = 0; frames < limit && Mechanics::LevelCompStarts() == startsBefore; ++frames) Frames(1);
  ASSERT_GT(Mechanics::LevelCompStarts(), startsBefore) << level << " was not won by its solution";
  EXPECT_FALSE(dragger->activeSelf());

  // The win sequence runs to the story scene's win picture.
  RunFor(3.5);
  EXPECT_TRUE(manager->WinImg->activeSelf());
  EXPECT_FALSE(manager->PlayScene->activeSelf());
}

// A level that wins on its own would make its solution test meaningless.
TEST_P(LevelSolutionTest, LevelIsNotWonWithoutInput) {
  const std::string level = GetParam();
  auto script = Solution(level);
  ASSERT_TRUE(script);
  ASSERT_NE(StartPlay(level), nullptr);
  const int startsBefore = Mechanics::LevelCompStarts();
  Frames(script->lastFrame() + 5 * 60);
  EXPECT_EQ(Mechanics::LevelCompStarts(), startsBefore);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LevelSolutionTest, ::testing::ValuesIn(CatalogueLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace tf::testing
