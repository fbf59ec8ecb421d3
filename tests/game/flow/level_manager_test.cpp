#include "tests/game/flow/flow_fixture.h"

#include <functional>

#include "game/flow/item_selection_panel.h"
#include "game/flow/play_sound.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/wav.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"

namespace tf::testing {
namespace {

using LevelManagerTest = FlowTest;

bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }

TEST_F(LevelManagerTest, StartOfPlayShowsTheRightHintAndToolPanel) {
  struct Case {
    int visible;
    bool toolsInSecondLevel;
    bool hintActive;
    bool offersTools;
    bool levelHint, rewardedHint, toolPanel;
  };
  // The rewarded-hint button never shows beside the tool panel: it waits for the panel to close.
  const Case cases[] = {
      {1, true, false, true, true, false, true},
      {2, true, false, true, true, false, true},
      {2, false, false, true, true, false, false},
      {3, false, false, true, false, false, true},
      {3, false, false, false, false, true, false},
      {3, true, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "progress " << c.visible << " tools " << c.toolsInSecondLevel
                                      << " offered " << c.offersTools);
    InGameRemoteSettings::ShowToolsInSecondLevel.SetDefault(c.toolsInSecondLevel);
    SetProgress(1, c.visible);
    StartGameScene();
    LevelManager::instance->isHintActive = c.hintActive;
    LevelManager::instance->HaveToShow = c.offersTools;
    RunFor(3.7);
    ASSERT_TRUE(LevelManager::instance->IsPlaying());
    EXPECT_TRUE(Shown("Play"));
    EXPECT_FALSE(Shown("Story"));
    EXPECT_EQ(Shown("LevelHint"), c.levelHint);
    EXPECT_EQ(Shown("RewardedHint"), c.rewardedHint);
    EXPECT_EQ(Shown("ToolPanel"), c.toolPanel);
  }
}

TEST_F(LevelManagerTest, RewardedHintShowsTheLevelsHintOnlyWhenGranted) {
  SetProgress(4, 4);
  StartGameScene();
  LevelManager::instance->HaveToShow = false;  // no tool panel to wait for
  RunFor(3.7);
  _MainController::instance->HintButton();
  EXPECT_FALSE(Shown("LevelHint"));
  EXPECT_TRUE(Shown("RewardedHint"));
  sdk.grantRewards = true;
  _MainController::instance->HintButton();
  EXPECT_TRUE(Shown("LevelHint"));
  EXPECT_FALSE(Shown("RewardedHint"));
  EXPECT_EQ(sdk.rewarded, (Strings{"Hint", "Hint"}));
}

// The prompt pointing at the rewarded-hint button lives with the button: hidden through the
// intro and at the free-hint levels, up once play offers the button, and put away for good
// (not only with its parent) when a hint is granted.
TEST_F(LevelManagerTest, TheHintPromptShowsWithTheRewardedHintButtonUntilAHintIsGranted) {
  struct Case {
    int visible;
    bool promptInPlay;
  } cases[] = {{1, false}, {2, false}, {3, true}, {9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visible);
    SetProgress(1, c.visible);
    sdk.grantRewards = false;
    StartGameScene();
    LevelManager::instance->HaveToShow = false;  // no tool panel to wait for
    EXPECT_FALSE(Shown("HintHand"));
    EXPECT_FALSE(Shown("HintDarkBackground"));
    RunFor(3.7);
    EXPECT_EQ(Shown("HintHand"), c.promptInPlay);
    EXPECT_EQ(Shown("HintDarkBackground"), c.promptInPlay);
    if (!c.promptInPlay) continue;
    _MainController::instance->HintButton();  // declined: the prompt stays
    EXPECT_TRUE(Shown("HintHand"));
    sdk.grantRewards = true;
    _MainController::instance->HintButton();
    EXPECT_FALSE(_MainController::instance->hintHand->activeSelf());
    EXPECT_FALSE(_MainController::instance->HintDarkBackground->activeSelf());
  }
}

// The rewarded-hint button and its prompt stay away while the tool panel is offered and come up
// when it closes, whichever way it closes; a video that is not granted leaves both as they were.
TEST_F(LevelManagerTest, TheRewardedHintButtonWaitsForTheToolPanelToClose) {
  struct Case {
    const char* name;
    int visible;
    bool hintActive;
    std::function<void(ItemSelectionPanel&)> close;
    bool rewardedHint;
  };
  const Case cases[] = {
      {"declined", 3, false, [](ItemSelectionPanel& p) { p.NoThanks(); }, true},
      {"tool granted", 3, false, [this](ItemSelectionPanel& p) { sdk.grantRewards = true; p.SelectTool(0); }, true},
      {"a free-hint level", 2, false, [](ItemSelectionPanel& p) { p.NoThanks(); }, false},
      {"a level that keeps it hidden", 3, true, [](ItemSelectionPanel& p) { p.NoThanks(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InGameRemoteSettings::ShowToolsInSecondLevel.SetDefault(true);
    SetProgress(1, c.visible);
    sdk.grantRewards = false;
    StartGameScene();
    LevelManager::instance->isHintActive = c.hintActive;
    RunFor(3.8);
    auto* panel = GameObject::Find("ToolPanel")->GetComponent<ItemSelectionPanel>();
    EXPECT_FALSE(Shown("RewardedHint"));
    EXPECT_FALSE(Shown("HintHand"));
    panel->SelectTool(0);  // not granted: the offer stays, and so does the wait
    EXPECT_TRUE(Shown("ToolPanel"));
    EXPECT_FALSE(Shown("RewardedHint"));
    c.close(*panel);
    EXPECT_FALSE(Shown("ToolPanel"));
    EXPECT_EQ(Shown("RewardedHint"), c.rewardedHint);
    EXPECT_EQ(Shown("HintHand"), c.rewardedHint);
  }
}

// A granted tool is mirrored to face the player, except in the barber level whose art faces right.
TEST_F(LevelManagerTest, GrantedToolIsFlippedExceptInTheBarberLevel) {
  Write("Resources/Levels/32_Barber.json", LevelText);
  for (const char* level : {"A", "32_Barber"}) {
    SCOPED_TRACE(level);
    GetRemoteLevels::Instance->levelNames = {level};
    SetProgress(1, 1);
    StartGameScene();
    RunFor(3.8);
    auto* panel = GameObject::Find("ToolPanel")->GetComponent<ItemSelectionPanel>();
    sdk.grantRewards = false;
    panel->SelectTool(1);
    EXPECT_TRUE(Shown("ToolPanel"));  // not granted: the offer stays
    sdk.grantRewards = true;
    panel->SelectTool(1);
    EXPECT_FALSE(Shown("ToolPanel"));
    EXPECT_FALSE(LevelManager::instance->HaveToShow);
    auto* tool = GameObject::Find("Tool")->GetComponent<SpriteRenderer>();
    const bool flipped = std::string(level) != "32_Barber";
    EXPECT_EQ(tool->flipX, flipped);
    EXPECT_EQ(tool->flipY, flipped);
    EXPECT_EQ(sdk.rewarded.back(), "SilverBud");
  }
}

// At the win the story scene comes back with the win picture: the shell's happy face, unless the
// level brings its own win art, which then shows without the face drawn over it. Either way the
// instruction is gone, even one a scripted scene typed in again during play.
TEST_F(LevelManagerTest, TheWinShowsTheLevelsOwnArtWithoutTheShellsFaceAndNoInstruction) {
  Write("Resources/Levels/Art.json", R"({"objects": [
    {"id": "root", "name": "Art", "components": [{"type": "LevelManager", "StoryScene": "#story", "PlayScene": "#play",
      "IdleImg": "#idle", "WinImg": "#win", "LevelDescription": "Fix it!"}]},
    {"id": "story", "parent": "root", "name": "Story"},
    {"id": "idle", "parent": "story", "name": "IdleImg", "components": [{"type": "SpriteRenderer"}]},
    {"id": "win", "parent": "story", "name": "WinImg", "active": false, "components": [{"type": "SpriteRenderer"}]},
    {"id": "solved", "parent": "win", "name": "Solved", "components": [{"type": "SpriteRenderer"}]},
    {"id": "play", "parent": "root", "name": "Play", "active": false}]})");
  GetRemoteLevels::Instance->levelNames = {"Art"};
  for (bool ownArt : {false, true}) {
    SCOPED_TRACE(ownArt ? "own win art" : "the shell's face");
    SetProgress(1, 1);
    StartGameScene();
    LevelManager::instance->OwnWinArt = ownArt;
    GameObject* instruction = GameObject::Create("Instruction");
    _MainController::instance->LevelDescriptionText = instruction->AddComponent<Text>();
    RunFor(3.7);
    ASSERT_TRUE(LevelManager::instance->IsPlaying());
    instruction->SetActive(true);  // typed in again by a second task
    Win();
    RunFor(3.0);
    GameObject* win = GameObject::Find("WinImg");
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(Shown("Story"));
    EXPECT_FALSE(Shown("IdleImg"));
    EXPECT_EQ(win->GetComponent<SpriteRenderer>()->enabled(), !ownArt);
    EXPECT_TRUE(Shown("Solved"));
    EXPECT_TRUE(GameObject::Find("Solved")->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(instruction->activeSelf());
  }
}

TEST_F(LevelManagerTest, PressSoundIsSilentWhileTheToolPanelIsOffered) {
  StartGameScene();
  GameObject* button = GameObject::Create("Press");
  auto* source = button->AddComponent<AudioSource>();
  source->playOnAwake = false;
  PcmData second;
  second.samples.assign(44100, 0);
  source->clip = AudioClip::Create("press", second);
  auto* press = button->AddComponent<PlaySound>();
  press->soundEffect = source;
  LevelManager::instance->HaveToShow = true;
  press->OnMouseDown();
  EXPECT_FALSE(source->isPlaying());
  LevelManager::instance->HaveToShow = false;
  press->OnMouseDown();
  EXPECT_TRUE(source->isPlaying());
  press->OnMouseUp();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace tf::testing
