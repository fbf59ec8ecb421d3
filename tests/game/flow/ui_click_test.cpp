#include "game/flow/ui_click.h"

#include <algorithm>

#include "game/flow/level_selection.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "tests/support/engine_fixture.h"

namespace tf::testing {
namespace {

const std::filesystem::path Content = std::filesystem::path(TF_FIXTURES_DIR).parent_path().parent_path() / "content";

using UiClickTest = EngineTest;

int ClicksSounding() {
  auto voices = AudioSystem::Voices();
  return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const VoiceInfo& v) {
    return v.clip.find("click") != std::string::npos && v.volume > 0;
  }));
}

// A click pressed on a button that leaves the scene is still sounding after the load.
TEST_F(UiClickTest, AClickOutlivesTheSceneLoadItsButtonStarts) {
  Application::SetContentPath(Content);
  ASSERT_TRUE(SceneManager::LoadBuildList());
  ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
  Frames(1);
  UiClick* click = GameObject::Find("ClickSound")->GetComponent<UiClick>();
  ASSERT_TRUE(click && click->clip);
  click->Play();
  click->Play();  // a quick second press overlaps the first instead of cutting it
  EXPECT_EQ(ClicksSounding(), 2);
  const auto clipLength = click->clip->length();  // the button goes with the menu it is on
  SceneManager::LoadScene(LevelSelection::SceneName);
  Frames(1);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), LevelSelection::SceneName);
  EXPECT_EQ(ClicksSounding(), 2);
  RunFor(clipLength + 0.05);
  EXPECT_EQ(ClicksSounding(), 0);
  ASSERT_TRUE(UiClick::player());
  EXPECT_EQ(&UiClick::player()->gameObject(), GameObject::Find("UiClickSound")) << "one player for every click";
}

// Every way in and out of the shipped menu and level list gives a click when pressed.
TEST_F(UiClickTest, TheShippedMenuAndListButtonsClick) {
  Application::SetContentPath(Content);
  Resources::UnloadAll();
  ASSERT_TRUE(SceneManager::LoadBuildList());
  struct Case {
    const char* scene;
    const char* button;  // null: the first level button of the list
  } cases[] = {
      {"Menu", "PlayButton"},
      {"Menu", "LevelsButton"},
      {"LevelSelection", "BackBtn"},
      {"LevelSelection", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + (c.button ? c.button : "level 1"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInts({{"Levels", 3}, {"VisibleLevels", 3}});
    ASSERT_TRUE(SceneManager::LoadSceneNow(c.scene));
    Frames(2);
    RunFor(0.2);  // earlier clicks have ended
    ASSERT_EQ(ClicksSounding(), 0);
    Button* button = nullptr;
    if (c.button) {
      GameObject* object = GameObject::Find(c.button);
      button = object ? object->GetComponent<Button>() : nullptr;
    } else if (LevelSelection::instance && !LevelSelection::instance->buttons.empty()) {
      button = LevelSelection::instance->buttons.front().get();
    }
    ASSERT_TRUE(button && button->enabled());
    button->Press();
    Frames(1);
    EXPECT_EQ(ClicksSounding(), 1);
  }
  PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace tf::testing
