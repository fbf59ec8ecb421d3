/*
 * Plays the game scene in simulated time and checks how starting, winning, retrying and skipping
 * change the stored progress, the analytics events and the ads. A test sets progress and mode,
 * starts the scene, lets time run and reads the results from PlayerPrefs and the recording sdk.
 * "Levels" picks the level to play and wraps after 85, while "VisibleLevels" is the number shown
 * to the player and keeps growing. In selection mode LevelSelection::gameNumber picks the level
 * instead.
 */
#include "tests/game/flow/flow_fixture.h"

#include "game/flow/btn_click.h"
#include "platform/engine/camera.h"

namespace tf::testing {
namespace {

using MainControllerTest = FlowTest;

TEST_F(MainControllerTest, FirstLaunchStoresProgressAndPlaysTheFirstName) {
  StartGameScene();
  EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevels"), 1);
  EXPECT_EQ(CurrentLevelName(), "A(Clone)");
  EXPECT_EQ(Caption(), "Level 1");
  EXPECT_FALSE(GameObject::Find("Skip"));
  EXPECT_FALSE(GameObject::Find("Selection"));
  EXPECT_EQ(sdk.events, (std::vector<Strings>{{"GameData", "Main", "Level_1", "Sim_Screen"}}));
}

// How one completion moves the counters, by mode and level.
TEST_F(MainControllerTest, CompletionAdvancesTheProgressionByMode) {
  struct Case {
    const char* what;
    int levels, visible;
    bool selection;
    // Zero-based index of the picked level, used in selection mode: 4 is reported as Level_5.
    int chosen;
    int levelsAfter, visibleAfter;
    Strings completeEvent;
    std::vector<int> progressionReports;  // the stored "VisibleLevels" before the increase
    const char* nextLevel;
    const char* nextCaption;
  };
  // With three names, "Levels" n plays name (n - 1) % 3: 85 gives 84 % 3 = 0, so A, and 6 gives 5
  // % 3 = 2, so C. In selection mode the counters move when the picked level is the newest one, as
  // with index 4 at progress 5. Index 1 leaves them alone, and the next scene goes back to the
  // progress level, "Level 5".
  const Case cases[] = {
      {"main, first", 1, 1, false, 0, 2, 2, {"GameData", "Main", "Level_1", "Complete"}, {1}, "B(Clone)", "Level 2"},
      {"main, 85th is still played", 84, 84, false, 0, 85, 85, {"GameData", "Main", "Level_84", "Complete"}, {84}, "A(Clone)", "Level 85"},
      {"main, wrap after 85", 85, 85, false, 0, 1, 86, {"GameData", "Main", "Level_85", "Complete"}, {85}, "A(Clone)", "Level 86"},
      {"main, past the wrap", 2, 87, false, 0, 3, 88, {"GameData", "Main", "Level_87", "Complete"}, {87}, "C(Clone)", "Level 88"},
      {"selection, newest", 5, 5, true, 4, 6, 6, {"GameData", "Selection", "Level_5", "Complete"}, {}, "C(Clone)", "Level 6"},
      {"selection, older", 5, 5, true, 1, 5, 5, {"GameData", "Selection", "Level_2", "Complete"}, {}, "B(Clone)", "Level 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder is shared by the cases, and the counts below expect the events of one
    // completion.
    sdk.events.clear();
    sdk.progressions.clear();
    // Progress and mode have to be in place before the scene starts, since the level is chosen
    // then.
    SetProgress(c.levels, c.visible);
    SplashObj::FromSelection = c.selection;
    LevelSelection::gameNumber = c.chosen;
    StartGameScene();
    ASSERT_TRUE(LevelManager::instance);
    RunFor(3.7);  // auto start and its flash
    Win();
    RunFor(3.0);  // win sequence done, completion panel up
    EXPECT_TRUE(GameObject::Find("LevelCompPanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("Levels"), c.levelsAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevels"), c.visibleAfter);
    EXPECT_EQ(sdk.Count(c.completeEvent), 1);
    EXPECT_EQ(sdk.progressions, c.progressionReports);
    EXPECT_FALSE(SplashObj::FromSelection);
    RunFor(3.5);  // panel, then the next scene
    EXPECT_EQ(CurrentLevelName(), c.nextLevel);
    EXPECT_EQ(Caption(), c.nextCaption);
  }
}

TEST_F(MainControllerTest, TwoCompletionsInOneSceneCountOnce) {
  SetProgress(1, 1);
  StartGameScene();
  RunFor(3.7);
  Win();
  // A few frames only, so the second win arrives while the first win's sequence is still running
  // in the same scene.
  Frames(5);
  Win();
  RunFor(3.5);
  EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevels"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 2);
  EXPECT_EQ(sdk.Count({"GameData", "Main", "Level_1", "Complete"}), 1);
  EXPECT_EQ(sdk.progressions, (std::vector<int>{1}));
}

// With the default ShowAdAfterLevel of 3 and no transition.
TEST_F(MainControllerTest, InterstitialsOnlyPastShowAdAfterLevel) {
  struct Case {
    int visible;
    Strings afterCompletion;
    Strings afterRetry;
  };
  // A completion is judged by the progress after the increase: 3 becomes 4, which is past 3, so
  // the ad is asked for. A retry does not raise the progress, so at 3 it shows none and needs 4.
  const Case cases[] = {{2, {}, {}}, {3, {"Complete"}, {}}, {4, {"Complete"}, {"Back"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visible);
    SetProgress(1, c.visible);
    StartGameScene();
    RunFor(3.7);
    sdk.interstitials.clear();
    Win();
    // 2.9 s for the win sequence, 3.0 s for the completion panel, and 0.5 s to cover the 0.35 s
    // wait before the next level.
    RunFor(2.9 + 3.0 + 0.5);
    EXPECT_EQ(sdk.interstitials, c.afterCompletion);
    EXPECT_EQ(CurrentLevelName(), "B(Clone)");  // the next scene is up

    // The completion has raised the counters, so the tested progress is stored again before the
    // retry. "Levels" 2 matches the level now up, B.
    SetProgress(2, c.visible);
    sdk.interstitials.clear();
    sdk.events.clear();
    _MainController::instance->RetryBtn();
    Frames(2);
    EXPECT_EQ(sdk.interstitials, c.afterRetry);
    EXPECT_EQ(sdk.Count({"GameData", "Main", "Level_" + std::to_string(c.visible), "Back"}), 1);
  }
}

TEST_F(MainControllerTest, BelowShowAdAfterLevelTheNextLevelLoadsAtOnce) {
  SetProgress(1, 1);
  StartGameScene();
  RunFor(3.7);
  Win();
  // The last term is two frames at 60 per second, about 0.03 s, so a 0.35 s wait would still show
  // A here.
  RunFor(2.9 + 3.0 + 2.0 / 60);  // no 0.35 s wait of the next-level sequence
  EXPECT_EQ(CurrentLevelName(), "B(Clone)");
}

TEST_F(MainControllerTest, TransitionShowsTheLoadingPanelWhenEnabled) {
  // The setting is phrased as a negative: false turns the transition on.
  InGameRemoteSettings::DisableLevelTransitioning.SetDefault(false);
  SetProgress(3, 3);
  StartGameScene();
  RunFor(3.7);
  Win();
  RunFor(2.9 + 3.0 + 0.5);
  EXPECT_TRUE(GameObject::Find("LoadingPanel"));
  // The old level stays up behind the loading panel. The next one appears within another 3.1 s:
  // "Levels" has gone from 3 to 4, and 3 % 3 = 0 is A.
  EXPECT_EQ(CurrentLevelName(), "C(Clone)");
  RunFor(3.1);
  EXPECT_EQ(CurrentLevelName(), "A(Clone)");
}

TEST_F(MainControllerTest, AutoStartAndTapInOneSceneStartOnce) {
  // Replaces level A with one that has a story part to tap and a hidden play part; it must be
  // written before the scene loads it.
  Write("Resources/Levels/A.json", R"({"objects": [
    {"id": "root", "name": "Level", "components": [{"type": "LevelManager", "StoryScene": "#story", "PlayScene": "#play"}]},
    {"id": "story", "parent": "root", "name": "Story", "components": [{"type": "BtnClick"}]},
    {"id": "play", "parent": "root", "name": "Play", "active": false}]})");
  StartGameScene();
  RunFor(1.0);
  GameObject::Find("Story")->GetComponent<BtnClick>()->OnMouseDown();
  // Story is still found right after the first tap, so the level is hidden later and a quick
  // second tap does reach the handler.
  GameObject::Find("Story")->GetComponent<BtnClick>()->OnMouseDown();
  RunFor(3.0);  // past the auto start
  // No Start_Auto: the tap has used up the one start this scene allows.
  EXPECT_EQ(sdk.Actions(), (Strings{"Sim_Screen", "Start", "Start_Click"}));
  EXPECT_TRUE(GameObject::Find("Play"));
  EXPECT_FALSE(GameObject::Find("Story"));
}

TEST_F(MainControllerTest, TapWhileAPanelIsOpenDoesNotStart) {
  Write("Resources/Levels/A.json", R"({"objects": [
    {"id": "root", "name": "Level", "components": [{"type": "LevelManager"}]},
    {"id": "story", "parent": "root", "name": "Story", "components": [{"type": "BtnClick"}]}]})");
  StartGameScene();
  // The flag is left raised for the rest of the test, which shows that an open panel holds back
  // the tap but not the auto start.
  _MainController::Settings_Open = true;
  GameObject::Find("Story")->GetComponent<BtnClick>()->OnMouseDown();
  RunFor(1.0);
  EXPECT_FALSE(LevelManager::instance->IsPlaying());
  // Together with the 1.0 s above this makes 3.7 s, enough for the auto start.
  RunFor(2.7);
  EXPECT_EQ(sdk.Actions(), (Strings{"Sim_Screen", "Start", "Start_Auto"}));
}

TEST_F(MainControllerTest, SelectionStartSendsBothStartEvents) {
  SetProgress(7, 7);
  SplashObj::FromSelection = true;
  LevelSelection::gameNumber = 1;
  StartGameScene();
  RunFor(3.7);
  // The first two events follow the mode and name the picked level, index 1 as Level_2. Start_Auto
  // goes out under Main with the stored progress, 7.
  EXPECT_EQ(sdk.events, (std::vector<Strings>{{"GameData", "Selection", "Level_2", "Sim_Screen"},
                                              {"GameData", "Selection", "Level_2", "Start"},
                                              {"GameData", "Main", "Level_7", "Start_Auto"}}));
}

TEST_F(MainControllerTest, MissingLevelResourceCreatesNothingAndSendsNothing) {
  GetRemoteLevels::Instance->levelNames = {"Nowhere"};
  LogCapture log;
  StartGameScene();
  // Runs past the moment of the auto start, so a start event sent without a level would be caught
  // as well.
  RunFor(4.0);
  EXPECT_FALSE(_MainController::instance->HasLevel());
  EXPECT_TRUE(sdk.events.empty());
  EXPECT_TRUE(log.Contains("Levels/Nowhere"));
}

TEST_F(MainControllerTest, RewardedSkipAdvancesOnlyWhenGranted) {
  SetProgress(4, 4);
  StartGameScene();
  // No reward is granted for this first request, so the ad is asked for but the progress stays at
  // 4.
  _MainController::instance->SkipBtn();
  RunFor(1.0);
  EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevels"), 4);
  sdk.grantRewards = true;
  _MainController::instance->SkipBtn();
  RunFor(0.5);
  EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevels"), 5);
  EXPECT_EQ(sdk.Count({"GameData", "Main", "Level_4", "Skip"}), 1);
  EXPECT_EQ(sdk.interstitials, (Strings{"Complete"}));
  EXPECT_EQ(sdk.rewarded, (Strings{"SkipLevel", "SkipLevel"}));
  EXPECT_TRUE(sdk.progressions.empty());  // a skip is not a completion
  EXPECT_EQ(CurrentLevelName(), "B(Clone)");  // "Levels" 5 is the second name again
}

TEST_F(MainControllerTest, ScreenFlashEndsAtOrthographicSizeEleven) {
  StartGameScene();
  GameObject* cameraObject = GameObject::Create("Camera");
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = 5;
  _MainController::instance->_cam = camera;
  // The size goes from 5 to 11 and is at 8, halfway, after 0.6 s, so the argument covers half of
  // the flash. The second check, at 1.25 s, lies past its end and can ask for the exact size.
  _MainController::instance->StartSequence(_MainController::instance->FadeAnim(0.6f));
  RunFor(0.6);
  EXPECT_NEAR(camera->orthographicSize, 8, 0.2);
  RunFor(0.65);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 11);
}

}  // namespace
}  // namespace tf::testing
