/*
 * Checks a scene that shows one of its levels at a time and moves on through a next button. The
 * selected index lives in PlayerPrefs, because each click stores the following index and reloads
 * the scene, which then reads it back.
 */
#include "game/flow/playable.h"

#include "platform/engine/scene.h"
#include "tests/game/flow/flow_fixture.h"

namespace tf::testing {
namespace {

// A scene of three authored levels, all hidden until the cycler shows one.
class PlayableTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    Write("Scenes/build.json", R"({"scenes": ["Gameplay", "Cycler"]})");
    Write("Scenes/Cycler.json", R"({"objects": [
      {"id": "l0", "name": "Level0", "active": false}, {"id": "l1", "name": "Level1", "active": false},
      {"id": "l2", "name": "Level2", "active": false},
      {"id": "cycler", "name": "Cycler", "components": [{"type": "Playable", "allLevels": ["#l0", "#l1", "#l2"]}]}]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
  }
  // Returns the index of the one visible level, or -1 when none shows. Once it is -2 it stays so,
  // even with a third level up.
  static int Shown() {
    int shown = -1;
    for (int i = 0; i < 3; ++i)
      if (GameObject* level = GameObject::Find("Level" + std::to_string(i)); level && level->activeSelf())
        shown = shown == -1 ? i : -2;  // -2: more than one
    return shown;
  }
};

TEST_F(PlayableTest, TheNextButtonShowsTheFollowingLevelAndWrapsAfterTheLast) {
  struct Case {
    const char* what;
    int stored;  // -1: never stored
    int shown, next;
  };
  // For the stored 7 the scene shows level 0 but does not correct the index. The click goes on
  // from 7, finds no level 8 and wraps to 0, not to 1.
  const Case cases[] = {
      {"nothing stored", -1, 0, 1},
      {"the middle one", 1, 1, 2},
      {"the last one", 2, 2, 0},
      {"an index the scene no longer has", 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteAll();
    if (c.stored >= 0) PlayerPrefs::SetInt(Playable::SelectedKey, c.stored);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Cycler"));
    Frames(1);
    EXPECT_EQ(Shown(), c.shown);
    GameObject::Find("Cycler")->GetComponent<Playable>()->clickOnNextButton();
    // Checked before a frame runs: the index must be stored by the click itself, ahead of the
    // reload.
    EXPECT_EQ(PlayerPrefs::GetInt(Playable::SelectedKey), c.next);
    Frames(2);  // the reload, then the new scene's start
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Cycler");
    EXPECT_EQ(Shown(), c.next);
  }
}

}  // namespace
}  // namespace tf::testing
