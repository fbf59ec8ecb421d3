// Every level of the shipped catalogue has its level-selection button, built the way the
// selection screen needs it and with its picture: a level added to the catalogue without
// running tools/level_buttons fails here, naming the level.

#include <algorithm>
#include <filesystem>

#include "game/flow/btn_id.h"
#include "game/flow/get_remote_levels.h"
#include "game/flow/level_selection.h"
#include "game/flow/main_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/transform.h"
#include "platform/render/sprite.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/support/engine_fixture.h"

namespace tf::testing {
namespace {

const std::filesystem::path Content = std::filesystem::path(TF_FIXTURES_DIR).parent_path().parent_path() / "content";

using SelectionButtonsTest = EngineTest;

TEST_F(SelectionButtonsTest, EveryCatalogueLevelHasAButtonWithItsPicture) {
  Application::SetContentPath(Content);
  Resources::UnloadAll();
  const std::vector<std::string> catalogue = GetRemoteLevels::ReadCatalogueFile("Levels/catalogue");
  ASSERT_FALSE(catalogue.empty());
  for (const std::string& level : catalogue) {
    SCOPED_TRACE(level);
    const std::string path = LevelSelection::ButtonsPath + level;
    ASSERT_TRUE(Resources::Exists(path)) << "no " << path << ": run tools/level_buttons (docs/levels.md)";
    GameObject* button = Instantiate(Resources::LoadPrefab(path));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->GetComponent<Button>() && !button->GetComponent<Button>()->enabled()) << "authored locked";
    EXPECT_TRUE(button->GetComponent<BtnId>());
    ASSERT_GE(button->transform().childCount(), 3);
    EXPECT_TRUE(button->transform().GetChild(0)->gameObject().activeSelf()) << "the locked look shows";
    EXPECT_FALSE(button->transform().GetChild(1)->gameObject().activeSelf());
    ASSERT_GE(button->transform().GetChild(2)->childCount(), 1);
    EXPECT_TRUE(button->transform().GetChild(2)->GetChild(0)->gameObject().GetComponent<Text>());
    bool pictured = false;
    for (Image* image : button->transform().GetChild(1)->gameObject().GetComponentsInChildren<Image>(true))
      pictured = pictured || (image->sprite && image->sprite->texture());
    EXPECT_TRUE(pictured) << "the unlocked look shows the level's thumbnail";
  }
}

// The shipped list and menu, as a player opens them at level 5: no content error, a button per
// catalogue level (up to the game scene's table), the first five open, a way back and a way in.
TEST_F(SelectionButtonsTest, TheShippedListAndMenuOpenWithEveryLevelAndTheirWaysOut) {
  Application::SetContentPath(Content);
  Resources::UnloadAll();
  ASSERT_TRUE(SceneManager::LoadBuildList());
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInts({{"Levels", 5}, {"VisibleLevels", 5}});
  const size_t listed = std::min(GetRemoteLevels::ReadCatalogueFile("Levels/catalogue").size(),
                                 static_cast<size_t>(_MainController::LevelCount));
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadSceneNow(LevelSelection::SceneName));
  Frames(2);
  ASSERT_TRUE(LevelSelection::instance);
  EXPECT_EQ(LevelSelection::instance->buttons.size(), listed);
  int open = 0;
  for (const Ref<Button>& button : LevelSelection::instance->buttons) open += button->enabled() ? 1 : 0;
  EXPECT_EQ(open, 5);
  EXPECT_TRUE(GameObject::Find("BackBtn"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  Frames(2);
  EXPECT_TRUE(GameObject::Find("PlayButton"));
  GameObject* levels = GameObject::Find("LevelsButton");
  EXPECT_TRUE(levels && levels->activeInHierarchy()) << "a returning player reaches the list from the menu";
  EXPECT_EQ(log.Count(LogType::Error), 0);
  PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace tf::testing
