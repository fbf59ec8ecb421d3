/*
 * Checks the settings panel, the start-up rules and the two screens that lead into the game scene.
 * The settings tests click on a SettingsController and look at both the stored value and its
 * effect on sound, haptics or ads. The splash and loading tests write their own scenes and build
 * list, then step time to just before and just after the expected scene change. Much of the state
 * is global, such as the volume, the frame rate and the watchdog, so tests set it to a known value
 * first or put it back.
 */
#include "tests/game/flow/flow_fixture.h"

#include "game/flow/anr_operation.h"
#include "game/flow/anr_watchdog.h"
#include "game/flow/settings_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/device/haptics.h"
#include "platform/device/system_info.h"
#include "platform/engine/scene.h"
#include "platform/ui/image.h"

namespace tf::testing {
namespace {

class SettingsTest : public FlowTest {
 protected:
  // The frame lets the component start, which stores the defaults and applies the volume, before a
  // test clicks anything.
  SettingsController* OpenSettings() {
    auto* settings = GameObject::Create("Settings")->AddComponent<SettingsController>();
    Frames(1);
    return settings;
  }
};

TEST_F(SettingsTest, FirstOpeningStoresSoundAndVibrationOn) {
  // A volume other than 1, so that the check below proves the panel applied the stored setting.
  AudioListener::SetVolume(0.3f);
  EXPECT_FALSE(PlayerPrefs::HasKey("Sound"));
  OpenSettings();
  EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Vibration"), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST_F(SettingsTest, TogglesSwitchTheStoredSettingAndItsEffect) {
  SettingsController* settings = OpenSettings();
  settings->SoundClick();
  EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  settings->SoundClick();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);

  // Drops earlier pulses, so the counts below belong to the two vibration clicks.
  Haptics::ClearRecorded();
  settings->VibrationClick();  // on -> off: no pulse
  EXPECT_EQ(PlayerPrefs::GetInt("Vibration"), 0);
  EXPECT_TRUE(Haptics::Recorded().empty());
  settings->VibrationClick();  // off -> on: exactly one soft impact
  EXPECT_EQ(PlayerPrefs::GetInt("Vibration"), 1);
  ASSERT_EQ(Haptics::Recorded().size(), 1u);
  EXPECT_EQ(Haptics::Recorded()[0].pattern, HapticPattern::SoftImpact);

  PlayerPrefs::SetInt("Sound", 7);  // a value the toggle does not know is left alone
  settings->SoundClick();
  EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 7);
}

TEST_F(SettingsTest, LeavingAndClosingAskForInterstitialsOnlyPastShowAdAfterLevel) {
  SettingsController* settings = OpenSettings();
  // The limit itself is not past it: with the default of 3, progress 3 asks for no ad and 4 is the
  // first that does.
  PlayerPrefs::SetInt("VisibleLevels", 3);
  settings->SettingCross();
  settings->HomeBtn("Gameplay");
  EXPECT_TRUE(sdk.interstitials.empty());
  PlayerPrefs::SetInt("VisibleLevels", 4);
  settings->SettingCross();
  settings->HomeBtn("Gameplay");
  EXPECT_EQ(sdk.interstitials, (Strings{"SettingPanelClose", "HomeBtn"}));
}

TEST_F(SettingsTest, FrameRateRuleNeedsTheSwitchAndMoreThan3072MB) {
  struct Case {
    bool high;
    int memory;
    int expected;
  };
  // The comparison is strict: 3072 MB leaves the rate alone and 3073 MB raises it to 60. The first
  // case has enough memory but the switch off.
  for (const Case& c : {Case{false, 4096, -1}, Case{true, 3072, -1}, Case{true, 3073, 60}}) {
    SCOPED_TRACE(c.memory);
    // Reset for each case, since the rule leaves the rate untouched when it does not apply and an
    // earlier value would show through.
    Application::SetTargetFrameRate(-1);
    InGameRemoteSettings::HighTargetFrameRate.SetDefault(c.high);
    SystemInfo::SetSystemMemorySizeOverride(c.memory);
    SplashObj::ApplyFrameRateRule();
    EXPECT_EQ(Application::targetFrameRate(), c.expected);
  }
  // Override and rate are global, so they are put back for the tests that follow.
  SystemInfo::SetSystemMemorySizeOverride(-1);
  Application::SetTargetFrameRate(-1);
}

TEST_F(SettingsTest, WatchdogStartsOnFetchUnlessSwitchedOff) {
  InGameRemoteSettings::ANROperaton.SetDefault(false);
  ANROperation::OnFetchComplete();
  EXPECT_FALSE(AnrWatchdog::IsRunning());
  InGameRemoteSettings::ANROperaton.SetDefault(true);
  ANROperation::OnFetchComplete();
  EXPECT_TRUE(AnrWatchdog::IsRunning());
  // Ends the watchdog here so that it does not run on into later tests.
  AnrWatchdog::Stop();
  EXPECT_FALSE(AnrWatchdog::IsRunning());
}

TEST_F(SettingsTest, PanelWatcherCoversTheLevelWhileUp) {
  // Written before StartGameScene, which loads this file. The panel begins hidden, so the flag can
  // be seen to rise and fall.
  Write("Scenes/Gameplay.json", R"({"objects": [
    {"id": "panel", "name": "Panel", "active": false, "components": [{"type": "panelActivationCheck"}]}]})");
  StartGameScene();
  GameObject* panel = GameObject::Find("Panel");
  EXPECT_FALSE(panel);
  // Find returns no inactive object, as the check above shows, so the hidden panel is looked up
  // among the scene's roots.
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->name() == "Panel") root->SetActive(true);
  // No frame has run since the panel was switched, so the watcher has to set and clear the flag at
  // once.
  EXPECT_TRUE(_MainController::Settings_Open);
  GameObject::Find("Panel")->SetActive(false);
  EXPECT_FALSE(_MainController::Settings_Open);
}

// With the policy already accepted, the splash reaches the game scene 7.3 s after it starts.
TEST_F(SettingsTest, SplashLoadsTheGameSceneAfterItsSequence) {
  Write("Scenes/build.json", R"({"scenes": ["Splash", "Gameplay"]})");
  Write("Scenes/Splash.json", R"({"objects": [
    {"id": "catalogue", "name": "GetRemoteLevels", "components": [{"type": "GetRemoteLevels"}]},
    {"id": "splash", "name": "Splash", "components": [{"type": "SplashObj", "getRemote": "#catalogue/GetRemoteLevels"}]}]})");
  ASSERT_TRUE(SceneManager::LoadBuildList());
  SplashObj::FromSelection = true;
  ASSERT_TRUE(SceneManager::LoadSceneNow("Splash"));
  Frames(1);
  // 7.2 s is just short of the 7.3 s sequence, and the 0.2 s added below goes past it.
  RunFor(7.2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Splash");
  EXPECT_FALSE(SplashObj::FromSelection);
  RunFor(0.2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Gameplay");
  // The catalogue, which outlives the splash, applies the order when the fetch completes.
  sdk.remote["LevelName_71_85"] = R"({"caseNumber":4,"levels":["B"]})";
  // Calling the handlers by hand plays the end of a fetch. The remote value has to be in place
  // first, and its list replaces the names instead of adding to them.
  for (auto& handler : sdk.fetchHandlers) handler();
  EXPECT_EQ(GetRemoteLevels::Instance->levelNames, (Strings{"B"}));
}

TEST_F(SettingsTest, PlainLoadingScreenFillsThenLoadsTheSecondScene) {
  Write("Scenes/build.json", R"({"scenes": ["Loading", "Gameplay"]})");
  Write("Scenes/Loading.json", R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "fill", "name": "Fill", "parent": "canvas", "components": [{"type": "Image", "fillAmount": 0}]},
    {"id": "loading", "name": "Loading", "components": [{"type": "DummySplashLoading", "fillImage": "#fill/Image", "loadingDuration": 1}]}]})");
  ASSERT_TRUE(SceneManager::LoadBuildList());
  ASSERT_TRUE(SceneManager::LoadSceneNow("Loading"));
  // The image belongs to the loading scene, so it is read before the change of scene and not
  // after.
  auto* fill = GameObject::Find("Fill")->GetComponent<Image>();
  RunFor(0.5);
  // Half of the 1 s loadingDuration has passed, so the bar is half full; the tolerance of 0.05
  // allows for about three frames at 60 per second.
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.05f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
  RunFor(0.6);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Gameplay");
}

}  // namespace
}  // namespace tf::testing
