/*
 * SetUp writes the content, points the engine at it, clears saved and static state, installs the
 * recorder and creates the catalogue object, in that order. A test may then change files, progress
 * or the recorder before StartGameScene loads the scene, and afterwards drives frames and reads
 * what was recorded. TearDown shuts the engine down before it removes the recorder and the remote
 * defaults.
 */
#pragma once
// A headless game scene for flow tests: content written to a temporary folder (a "Gameplay"
// scene with its controller and three tiny levels), a catalogue object, and an SDK backend that
// records what the flow asks for and grants rewarded videos on demand.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/flow/get_remote_levels.h"
#include "game/flow/in_game_remote_settings.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_selection.h"
#include "game/flow/main_controller.h"
#include "game/flow/sdk_bridge.h"
#include "game/flow/splash_obj.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/text.h"
#include "sdk/remote_config/remote_config_manager.h"
#include "tests/support/engine_fixture.h"

namespace tf::testing {

using Strings = std::vector<std::string>;

// Calls are stored or counted in the order they arrive. Two handlers run straight away, those for
// an accepted policy and a granted reward; fetch handlers wait until a test calls them.
class RecordingBackend : public SdkBridge::Backend {
 public:
  std::vector<Strings> events;  // type name first, then the parameters
  Strings interstitials, rewarded;
  std::vector<int> progressions;  // the levels handed to the progression report, in order
  int banners = 0;
  // While false, a rewarded request is still recorded but its callback is dropped, as if the
  // player earned nothing.
  bool grantRewards = false;
  std::map<std::string, std::string> remote;
  // A test calls these itself to play the part of a completed fetch.
  std::vector<std::function<void()>> fetchHandlers;
  int appOpenExtensions = 0;

  void ShowBanner() override { ++banners; }
  void ShowInterstitial(const std::string& placement) override { interstitials.push_back(placement); }
  void ShowRewarded(std::function<void()> onRewarded, const std::string& placement) override {
    rewarded.push_back(placement);
    // Runs inside the request, so the reward has taken effect by the time ShowRewarded returns.
    if (grantRewards) onRewarded();
  }
  void ExtendInterstitialTime() override {}
  void ExtendAppOpenTime() override { ++appOpenExtensions; }
  void SendAppMetricaEvent(AnalyticsType type, const Strings& parameters) override {
    // The type name takes the first place, so a GameData event with three parameters has four
    // entries; Actions() relies on this layout.
    Strings e{AnalyticsTypeName(type)};
    e.insert(e.end(), parameters.begin(), parameters.end());
    events.push_back(e);
  }
  void ReportProgression(int level) override { progressions.push_back(level); }
  // The key is looked up first because operator[] would insert a missing one. A key the test did
  // not set reads as empty text.
  std::string RemoteString(const std::string& key) override { return remote.count(key) ? remote[key] : ""; }
  int SubscribeFetchComplete(std::function<void()> handler) override {
    fetchHandlers.push_back(std::move(handler));
    // Tokens count from 1: the first handler gets 1, the second 2.
    return static_cast<int>(fetchHandlers.size());
  }
  int SubscribePolicyAccepted(std::function<void()> handler) override {
    // The policy counts as already accepted, so the handler runs before the subscription returns.
    // It is not kept, which is why unsubscribing has nothing to do.
    handler();
    return 0;
  }
  void UnsubscribePolicyAccepted(int) override {}
  void VisitPrivacyLink() override {}
  void MarkNewSession() override {}

  /// The level events' actions ("Sim_Screen", "Start", ...), in order.
  Strings Actions() const {
    Strings out;
    // Other types and GameData events of another length are skipped. An event {"GameData", "x",
    // "y", "Start"} contributes "Start".
    for (const auto& e : events)
      if (e.size() == 4 && e[0] == "GameData") out.push_back(e[3]);
    return out;
  }
  // Compares whole events, so the type name and every parameter must match.
  int Count(const Strings& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
};

// A level with a story and a play scene, its own hint and a tool panel on offer.
inline const char* const LevelText = R"({"objects": [
  {"id": "root", "name": "Level", "components": [{"type": "LevelManager", "StoryScene": "#story", "PlayScene": "#play",
    "HintBtn": "#levelHint", "UnlockItemPanel": "#tools", "HaveToShow": true, "_ChangeSpriteFromSelection": "#tool/ChangeSpriteFromSelection"}]},
  {"id": "story", "parent": "root", "name": "Story"},
  {"id": "play", "parent": "root", "name": "Play", "active": false},
  {"id": "levelHint", "parent": "root", "name": "LevelHint", "active": false},
  {"id": "tool", "parent": "root", "name": "Tool", "components": [{"type": "SpriteRenderer"},
    {"type": "ChangeSpriteFromSelection", "EarBudSprite": "#tool/SpriteRenderer"}]},
  {"id": "tools", "parent": "root", "name": "ToolPanel", "active": false, "components": [
    {"type": "ItemSelectionPanel", "Panel": "#tools", "ToolEvent": ["GoldBud", "SilverBud"]}]}]})";

class FlowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Assignment empties the recorder but keeps its address, the one handed to SdkBridge below.
    sdk = RecordingBackend();
    content_ = TempDir();
    Write("Scenes/build.json", R"({"scenes": ["Gameplay"]})");
    // "#id" refers to an object and "#id/Type" to a component on it. The panels start inactive, so
    // a test can tell when the flow shows one.
    Write("Scenes/Gameplay.json", R"({"objects": [
      {"id": "dragger", "name": "Dragger"},
      {"id": "panel", "name": "LevelCompPanel", "active": false},
      {"id": "loading", "name": "LoadingPanel", "active": false},
      {"id": "rate", "name": "RateUsPanel", "active": false},
      {"id": "skip", "name": "Skip", "active": false},
      {"id": "select", "name": "Selection", "active": false},
      {"id": "caption", "name": "LevelTxt", "components": [{"type": "Text"}]},
      {"id": "hint", "name": "RewardedHint", "active": false, "components": [{"type": "Button"}]},
      {"id": "hintDark", "parent": "hint", "name": "HintDarkBackground"},
      {"id": "hintHand", "parent": "hint", "name": "HintHand"},
      {"id": "main", "name": "MainController", "components": [
        {"type": "_MainController", "Dragger": "#dragger", "LevelCompPanel": "#panel", "LoadingPanel": "#loading",
         "RateUspanel": "#rate", "hintHand": "#hintHand", "HintDarkBackground": "#hintDark", "Skip_Btn": "#skip", "selectionBtn": "#select", "LevelTxt": "#caption/Text", "HintBtn": "#hint/Button", "catalogue": "Levels/catalogue"}]}]})");
    Write("Resources/Levels/catalogue.json", R"({"levels": ["A", "B", "C"]})");
    // All three levels share one text, so tests tell them apart by name.
    for (const char* name : {"A", "B", "C"}) Write(std::string("Resources/Levels/") + name + ".json", LevelText);
    Application::SetContentPath(content_);
    // Drops resources held from an earlier test, whose levels have the same names but came from
    // that test's files.
    Resources::UnloadAll();
    ASSERT_TRUE(SceneManager::LoadBuildList());
    // Saved progress and the two statics below outlive a test within one process, so each is put
    // back to a fresh start.
    PlayerPrefs::DeleteAll();
    SplashObj::FromSelection = false;
    LevelSelection::gameNumber = 0;
    // Needed for every test, because Dispose in TearDown discards the registered defaults along
    // with the service.
    InGameRemoteSettings::RegisterDefaults();
    // Installed before the catalogue object exists, so requests its component makes through the
    // bridge reach the recorder.
    SdkBridge::Use(&sdk);
    GameObject* catalogue = GameObject::Create("Catalogue");
    catalogue->AddComponent<GetRemoteLevels>();
    // Loading the game scene would otherwise destroy the catalogue object.
    DontDestroyOnLoad(catalogue);
  }
  void TearDown() override {
    // Comes first, while the recorder is still installed, so objects being torn down can still
    // call the bridge.
    EngineTest::TearDown();
    SdkBridge::Use(nullptr);
    Monetization::Runtime::RemoteConfig::RemoteConfigManager::Dispose();
    PlayerPrefs::DeleteAll();
  }
  void Write(const std::string& relative, const std::string& text) {
    auto file = content_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read at once. An existing file is replaced.
    std::ofstream(file) << text;
  }
  /// Loads the game scene and runs its first frame.
  void StartGameScene() {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Gameplay"));
    Frames(1);
  }
  static std::string CurrentLevelName() {
    // Without a controller or a level the result is empty, so a comparison fails with a readable
    // message instead of a crash.
    auto* c = _MainController::instance;
    return c && c->CurrLevel ? c->CurrLevel->name() : "";
  }
  static std::string Caption() {
    auto* c = _MainController::instance;
    return c && c->LevelTxt ? c->LevelTxt->text : "";
  }
  // Needs a loaded level, since the instance is used unchecked. It only starts the sequence; steps
  // that wait need further frames.
  static void Win() { LevelManager::instance->StartSequence(LevelManager::instance->LevelComp()); }
  // Call it after SetUp, which deletes all saved values.
  static void SetProgress(int levels, int visible) {
    PlayerPrefs::SetInt("Levels", levels);
    PlayerPrefs::SetInt("VisibleLevels", visible);
  }

  // A member, because the bridge keeps its address until TearDown.
  RecordingBackend sdk;
  std::filesystem::path content_;
};

}  // namespace tf::testing
