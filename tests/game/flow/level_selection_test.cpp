/*
 * Loads the level-selection screen from JSON scenes and prefabs and checks which buttons are open,
 * where the list is scrolled and what a pick does. SetUp writes the files, StartSelection loads
 * the screen, and the helpers read its state through LevelSelection::instance. Stored progress,
 * catalogue names and static flags feed the screen as it starts, so the tests set them before
 * StartSelection. A pick passes its zero-based index on in LevelSelection::gameNumber, which the
 * game scene uses after the loading wait.
 */
#include "game/flow/level_selection.h"

#include "game/flow/btn_id.h"
#include "game/flow/level_selection_opener.h"
#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/toast.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "tests/game/flow/flow_fixture.h"

namespace tf::testing {
namespace {

// One button prefab per name, as the shipped buttons are: locked look, unlocked look, label.
const char* const ButtonText = R"({"objects": [
  {"id": "root", "name": "Btn", "components": [{"type": "RectTransform", "sizeDelta": [200, 300]}, {"type": "Image"},
    {"type": "Button", "enabled": false}, {"type": "BtnId"}]},
  {"id": "locked", "parent": "root", "name": "Locked", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
    "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "LockedLevelNotice"}]},
  {"id": "open", "parent": "root", "name": "Unlocked", "active": false},
  {"id": "holder", "parent": "root", "name": "Holder"},
  {"id": "label", "parent": "holder", "name": "Label", "components": [{"type": "Text", "raycastTarget": false}]}]})";

// The selection screen over a 600-high view with two columns of 300-high buttons, the game
// scene beside it, and the catalogue A, B, C of the flow fixture.
class LevelSelectionTest : public FlowTest {
 protected:
  // The files are written before LoadBuildList reads the list of scenes. Both scene names must be
  // in that list, as the tests move between the two.
  void SetUp() override {
    FlowTest::SetUp();
    Write("Scenes/build.json", R"({"scenes": ["Gameplay", "LevelSelection"]})");
    WriteSelectionScene(R"([1, 0.9, 0.5, 0.1])");
    for (const char* name : {"A", "B", "C"}) Write(std::string("Resources/SelectionBtns/") + name + ".json", ButtonText);
    ASSERT_TRUE(SceneManager::LoadBuildList());
  }
  // scrollValues is pasted into the JSON as it stands, so it must be a complete array such as [1,
  // 0.9] or []. A later call writes the same file again and takes effect at the next load of the
  // scene.
  void WriteSelectionScene(const std::string& scrollValues) {
    Write("Scenes/LevelSelection.json", R"({"objects": [
      {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
      {"id": "events", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"id": "list", "parent": "canvas", "name": "List", "components": [
        {"type": "RectTransform", "sizeDelta": [800, 600]}, {"type": "Image"}, {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "#content/RectTransform", "verticalScrollbar": "#bar/Scrollbar"}]},
      {"id": "content", "parent": "list", "name": "Content", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]},
        {"type": "LevelGrid", "columns": 2, "cellSize": [200, 300], "spacing": [20, 20], "padding": 20}]},
      {"id": "bar", "parent": "canvas", "name": "Bar", "components": [
        {"type": "RectTransform", "anchoredPosition": [450, 0], "sizeDelta": [20, 600]},
        {"type": "Scrollbar", "value": 1}]},
      {"id": "loading", "parent": "canvas", "name": "Loading", "active": false},
      {"id": "selection", "name": "Selection", "components": [{"type": "LevelSelection", "LoadingPanle": "#loading",
        "Content": "#content", "scrollBar": "#bar/Scrollbar", "scrollValues": )" +
                                             scrollValues + R"(}]}]})");
  }
  // The frame after the load lets the screen start and build its buttons; callers read Buttons()
  // right after this returns.
  void StartSelection() {
    ASSERT_TRUE(SceneManager::LoadSceneNow("LevelSelection"));
    Frames(1);
    ASSERT_TRUE(LevelSelection::instance);
  }
  // The reference belongs to the screen now loaded, so fetch it again after another
  // StartSelection.
  static std::vector<Ref<Button>>& Buttons() { return LevelSelection::instance->buttons; }
  // True when three signs agree: the button is enabled, its first child (Locked) is hidden and its
  // second (Unlocked) shows. A half-switched button therefore reads as not unlocked. The indices
  // follow the child order in ButtonText.
  static bool Unlocked(Button& button) {
    Transform& t = button.transform();
    return button.enabled() && !t.GetChild(0)->gameObject().activeSelf() && t.GetChild(1)->gameObject().activeSelf();
  }
  // Goes by position, third child Holder and then its first child Label, so reordering the
  // prefab's children breaks it.
  static std::string Label(Button& button) { return button.transform().GetChild(2)->GetChild(0)->gameObject().GetComponent<Text>()->text; }
  static float BarValue() { return LevelSelection::instance->scrollBar->value; }
};

TEST_F(LevelSelectionTest, UnlocksUpToTheProgressAndScrollsToItsEntry) {
  struct Case {
    const char* what;
    int visible;  // 0: a first start, nothing stored
    int unlocked;
    float scroll;
  };
  // The progress is the index into the table 1, 0.9, 0.5, 0.1 from SetUp: progress 1 gives 0.9 and
  // progress 2 gives 0.5. Progress 9 is beyond the last index, 3, and stays at 0.1, while the open
  // buttons stop at the three that exist.
  const Case cases[] = {
      {"first start", 0, 1, 0.9f},
      {"level 2", 2, 2, 0.5f},
      {"every level, table entry 3", 3, 3, 0.1f},
      {"past the levels and the table", 9, 3, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteAll();
    if (c.visible > 0) SetProgress(c.visible, c.visible);
    // Raised on purpose, so that finding it false below shows that opening the screen clears it.
    SplashObj::FromSelection = true;
    StartSelection();
    EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevels"), c.visible > 0 ? c.visible : 1);
    ASSERT_EQ(Buttons().size(), 3u);
    for (int i = 0; i < 3; ++i) {
      Button& button = *Buttons()[i];
      EXPECT_EQ(button.gameObject().GetComponent<BtnId>()->id, i);
      EXPECT_EQ(Label(button), "Level " + std::to_string(i + 1));
      EXPECT_EQ(Unlocked(button), i < c.unlocked) << "button " << i;
    }
    EXPECT_NEAR(BarValue(), c.scroll, 1e-3);
    EXPECT_FALSE(SplashObj::FromSelection);
  }
  // A locked button cannot be picked, and a tap on it says why.
  PlayerPrefs::DeleteAll();
  StartSelection();
  Buttons()[1]->Press();
  const Vector2 onLocked = RectTransform::Of(Buttons()[1]->gameObject()).ScreenRect().center();
  int frame = 0;
  // Frame 0 presses, frame 1 releases and later frames do nothing. Braced initialisers are
  // evaluated left to right, so the first two comparisons see the frame number before the last one
  // increments it.
  EventSystem::SetPointerSource([&] { return PointerSample{onLocked, frame == 0, frame == 0, frame++ == 1}; });
  Frames(3);
  // The lambda refers to locals of this test, so it has to be removed before they go out of scope.
  EventSystem::SetPointerSource(nullptr);
  EXPECT_EQ(Toast::current(), "Level 2 is locked: play on to open it!");
  // Longer than the 3 s a real pick waits before it loads the game scene, so a pick that wrongly
  // went through would show up here.
  RunFor(3.5);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "LevelSelection");
  EXPECT_TRUE(sdk.interstitials.empty());
  EXPECT_EQ(LevelSelection::gameNumber, 0);
}

TEST_F(LevelSelectionTest, PickingTheThirdButtonPlaysItInSelectionMode) {
  SetProgress(5, 5);
  StartSelection();
  LogCapture log;
  Buttons()[2]->Press();
  Buttons()[0]->Press();  // a second pick while loading changes nothing
  EXPECT_EQ(LevelSelection::gameNumber, 2);
  EXPECT_TRUE(log.Contains("gameNumber=2"));
  EXPECT_TRUE(SplashObj::FromSelection);
  EXPECT_TRUE(GameObject::Find("Loading")->activeSelf());
  EXPECT_EQ(sdk.interstitials, Strings{"LevelSelect"});

  // 2.9 s and then 0.2 s more put the checks on either side of the 3 s wait.
  RunFor(2.9);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "LevelSelection") << "the loading panel shows for 3 s";
  RunFor(0.2);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Gameplay");
  EXPECT_EQ(LevelSelection::gameNumber, 2) << "outlives the screen";
  EXPECT_EQ(Caption(), "Level 3");
  EXPECT_EQ(CurrentLevelName(), "C(Clone)");
  // Event names count from 1, so gameNumber 2 is reported as Level_3.
  EXPECT_EQ(sdk.Count({"GameData", "Selection", "Level_3", "Sim_Screen"}), 1);

  RunFor(3.7);
  EXPECT_EQ(sdk.Count({"GameData", "Selection", "Level_3", "Start"}), 1);
  Win();
  RunFor(3.1);
  EXPECT_EQ(sdk.Count({"GameData", "Selection", "Level_3", "Complete"}), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevels"), 5) << "an older level moves no counter";
  EXPECT_FALSE(SplashObj::FromSelection);
}

TEST_F(LevelSelectionTest, ANameWithoutAButtonIsOneLineAndShiftsNoOtherButton) {
  // "Nowhere" has no prefab in Resources/SelectionBtns, while "A" and "C" got theirs in SetUp.
  GetRemoteLevels::Instance->levelNames = {"A", "Nowhere", "C"};
  SetProgress(3, 3);
  LogCapture log;
  StartSelection();
  EXPECT_EQ(log.Count(LogType::Error, "Nowhere"), 1);
  ASSERT_EQ(Buttons().size(), 2u);
  // The list has closed the gap, but id, label and pick keep the catalogue index: "C" is at
  // position 1 with id 2 and the label "Level 3". An id taken from the position would start the
  // wrong level.
  EXPECT_EQ(Buttons()[1]->gameObject().GetComponent<BtnId>()->id, 2);
  EXPECT_EQ(Label(*Buttons()[1]), "Level 3");
  EXPECT_TRUE(Unlocked(*Buttons()[1]));
  Buttons()[1]->Press();
  EXPECT_EQ(LevelSelection::gameNumber, 2);
}

// The game scene plays the first LevelCount names only; a longer catalogue lists no button that
// would load an empty game scene.
TEST_F(LevelSelectionTest, AListLongerThanTheGameScenesTableStopsAtItsEnd) {
  GetRemoteLevels::Instance->levelNames.clear();
  // Each name gets a prefab, the two surplus ones too, so a shorter list can come from the cap
  // alone and not from missing buttons.
  for (int i = 0; i < _MainController::LevelCount + 2; ++i) {
    const std::string name = "L" + std::to_string(i);
    GetRemoteLevels::Instance->levelNames.push_back(name);
    Write("Resources/SelectionBtns/" + name + ".json", ButtonText);
  }
  StartSelection();
  ASSERT_EQ(Buttons().size(), static_cast<size_t>(_MainController::LevelCount));
  EXPECT_EQ(Label(*Buttons().back()), "Level " + std::to_string(_MainController::LevelCount));
}

// Without an authored table every progress brings its newest button into the view.
TEST_F(LevelSelectionTest, AWorkedOutScrollTableShowsTheNewestUnlockedButton) {
  GetRemoteLevels::Instance->levelNames.clear();
  // Twelve buttons in two columns make six rows, 1800 units of button height against a view of
  // 600, so a wrong scroll value leaves the newest button outside.
  for (int i = 0; i < 12; ++i) {
    const std::string name = "L" + std::to_string(i);
    GetRemoteLevels::Instance->levelNames.push_back(name);
    Write("Resources/SelectionBtns/" + name + ".json", ButtonText);
  }
  // Replaces the table from SetUp with an empty one, which makes the screen work out its own.
  WriteSelectionScene("[]");
  for (int visible : {1, 6, 12, 40}) {
    SCOPED_TRACE(visible);
    SetProgress(visible, visible);
    StartSelection();
    Frames(1);
    // One entry for each progress from 0 to 12, as the progress itself is the index.
    ASSERT_EQ(LevelSelection::instance->scrollValues.size(), 13u);
    const UIRect view = RectTransform::Of(*GameObject::Find("List")).ScreenRect();
    // Progress 40 is past the twelve buttons, so the last one, index 11, is the newest.
    const Button& newest = *Buttons()[std::min(visible, 12) - 1];
    const UIRect shown = RectTransform::Of(newest.gameObject()).ScreenRect();
    // Both edges are compared: the whole button has to lie inside the view, not just a part of it.
    EXPECT_GE(shown.y, view.y);
    EXPECT_LE(shown.y + shown.height, view.y + view.height);
  }
}

TEST_F(LevelSelectionTest, TheLevelsButtonOpensTheScreenAndItsBackButtonReturns) {
  SetProgress(3, 3);
  StartGameScene();
  GameObject* opener = GameObject::Create("LevelsButton");
  opener->AddComponent<LevelSelectionOpener>();
  Frames(1);
  ASSERT_TRUE(opener->activeSelf()) << "shown from level 3 on";
  opener->GetComponent<LevelSelectionOpener>()->Open();
  Frames(2);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "LevelSelection");
  LevelSelection::instance->Back();
  Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Gameplay");

  // Stored before the second opener is created, because an opener settles whether it shows within
  // its first frame.
  PlayerPrefs::SetInt("VisibleLevels", 2);
  GameObject* early = GameObject::Create("LevelsButton");
  early->AddComponent<LevelSelectionOpener>();
  Frames(1);
  EXPECT_FALSE(early->activeSelf()) << "nothing to choose from before level 3";
}

}  // namespace
}  // namespace tf::testing
