/*
 * Launches the SDK content, changes connectivity and advances frames to see when the no-internet
 * panel opens, pauses the game and closes. The connection is cut either through the offline
 * service setting or through a reachability override, and the panel is observed as an object in
 * the scene. Further tests press the panel's buttons and check whether a toast or the Wi-Fi picker
 * results. The final test stands apart from the fixture and checks how a locale becomes a language
 * name.
 */
#include "sdk/internet/internet_panel_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/android/android_intents.h"
#include "platform/android/android_java.h"
#include "platform/android/android_plugins.h"
#include "platform/audio/audio_system.h"
#include "platform/device/reachability.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"
#include "sdk/consent/privacy_policy_panel.h"
#include "sdk/internet/internet_panel_object.h"
#include "tests/sdk/consent/consent_fixture.h"

namespace Monetization {
namespace {

class InternetPanelTest : public testing::SdkContentTest {
 protected:
  // The override comes after the base set-up and gives a test a reachable network to start from,
  // whatever the host machine has.
  void SetUp() override {
    SdkContentTest::SetUp();
    tf::Reachability::SetOverride(tf::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  void TearDown() override {
    // The language override is static state, so it would carry over into later tests if it weren't
    // cleared.
    InternetPanelObject::SetSystemLanguage(std::nullopt);
    SdkContentTest::TearDown();
  }
  static void SetOffline(bool offline) { tf::ServiceSettings::Override("/network/offline", offline); }
  // Has to be called before Launch, so that the file is in place when the SDK starts.
  void UseVisibility(const char* visibility) {
    Write("Resources/Configurations/InternetPopupSettings.json",
          std::string(R"({"type": "InternetPanelConfiguration", "Visibility": ")") + visibility +
              R"(", "PauseTimeScale": true, "MuteAudioListener": true, "PanelPath": "Panels/InternetPanel"})");
  }
  // Looks the panel up afresh on each call and gives null once it is gone, so a test needn't keep
  // a pointer across a close. The "(Clone)" suffix is the engine's mark for an instantiated copy.
  static tf::GameObject* Panel() { return tf::GameObject::Find("InternetPanel(Clone)"); }
  // Compares the entire JSON text, so the "Show" count takes in {"InternetPopup":"Show"} and
  // nothing with extra members.
  static size_t PanelEvents(const std::string& state) {
    size_t n = 0;
    for (const auto& row : Rows("AppMetrica", "ReportEvent"))
      n += row.name == "Monetization" && row.payload["json"] == R"({"InternetPopup":")" + state + R"("})";
    return n;
  }
};

TEST_F(InternetPanelTest, OfflineAtStartShowsThePanelOnTheFirstFrameAndReconnectingClosesItWithinASecond) {
  SetOffline(true);
  Launch();
  // 0.5 is neither the paused scale 0 nor the resumed scale 1, which lets the later check tell a
  // reset to 1 from a return to the earlier value.
  tf::Time::SetTimeScale(0.5f);
  Frames(1);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FLOAT_EQ(tf::Time::timeScale(), 0.0f);
  EXPECT_TRUE(tf::AudioListener::pause());
  EXPECT_FALSE(MonetizationServices::Internet::IsAvaialble());

  RunFor(3.0);
  ASSERT_NE(Panel(), nullptr) << "repeated offline polls change nothing";
  SetOffline(false);
  // Slightly more than a second, so that a one-second poll is sure to fall inside the run.
  RunFor(1.05);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FLOAT_EQ(tf::Time::timeScale(), 1.0f) << "always 1, not what the game had before";
  EXPECT_FALSE(tf::AudioListener::pause());
}

TEST_F(InternetPanelTest, LosingTheConnectionDuringPlayReportsShowAndHide) {
  // Stored consent goes in before Launch, because the show and hide events can be counted only
  // with analytics running.
  tf::PlayerPrefs::SetInt("TWPrefs_PrivacyPolicy", 1);
  Launch();
  RunFor(1.0);  // analytics is up
  // Drops what start-up reported, so the counts below cover the connection changes alone.
  tf::Journal::Clear();
  tf::Reachability::SetOverride(tf::NetworkReachability::NotReachable);
  RunFor(1.1);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(PanelEvents("Show"), 1u);
  tf::Reachability::SetOverride(tf::NetworkReachability::ReachableViaCarrierDataNetwork);
  RunFor(1.1);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_EQ(PanelEvents("Hide"), 1u);
}

TEST_F(InternetPanelTest, ARemoteSwitchOffRegistersNoPollAndOnlyLogsAnExplicitRequest) {
  // Set before Launch, because the switch decides at start-up whether a poll is registered.
  remote->showInternetPopup = false;
  SetOffline(true);
  tf::DeviceLogCapture log;
  Launch();
  RunFor(2.0);
  EXPECT_EQ(Panel(), nullptr);
  MonetizationServices::Internet::ShowPanelIfRequired();
  Frames(1);
  EXPECT_EQ(Panel(), nullptr);
  // The capture began before Launch, so a count of one also proves that two seconds of offline
  // running logged no such warning.
  EXPECT_EQ(log.Count(tf::LogType::Warning,
                      "[SDK] Failed to show internet panel because panel is disabled via remote config!"), 1);
}

TEST_F(InternetPanelTest, ViaCodeOpensOnRequestAndClosesOnlyThroughRetry) {
  UseVisibility("ViaCode");
  SetOffline(true);
  Launch();
  RunFor(2.0);
  EXPECT_EQ(Panel(), nullptr) << "nothing polls";
  MonetizationServices::Internet::ShowPanelIfRequired();
  // No frame passes between the request and this check: the panel must exist as soon as the call
  // returns.
  ASSERT_NE(Panel(), nullptr);
  auto* panel = Panel()->GetComponent<InternetPanelObject>();
  panel->PanelRetryButton();
  Frames(1);
  ASSERT_NE(Panel(), nullptr) << "retry while offline is silent";

  SetOffline(false);
  RunFor(2.0);
  ASSERT_NE(Panel(), nullptr) << "no poll closes it";
  // The same button that did nothing offline now closes the panel, and the closing shows after one
  // more frame.
  Panel()->GetComponent<InternetPanelObject>()->PanelRetryButton();
  Frames(1);
  EXPECT_EQ(Panel(), nullptr);
  MonetizationServices::Internet::ShowPanelIfRequired();
  EXPECT_EQ(Panel(), nullptr) << "online: nothing to show";
}

// Takes a class away from the bridge while it exists, for a phone that lacks it.
class WithoutJavaClass {
 public:
  // Registering null removes the class and returns the previous definition, which the destructor
  // puts back. name_ must stay declared before saved_: members are initialised in declaration
  // order, and the initialiser of saved_ reads name_.
  explicit WithoutJavaClass(std::string name)
      : name_(std::move(name)), saved_(tf::JavaClassRegistry::Register(name_, nullptr)) {}
  ~WithoutJavaClass() { tf::JavaClassRegistry::Register(name_, saved_); }

 private:
  std::string name_;
  std::shared_ptr<const tf::JavaClassDefinition> saved_;
};

TEST_F(InternetPanelTest, TheToastButtonShowsTheToastInEnglishElseOpensTheWifiPicker) {
  SetOffline(true);
  Launch();
  Frames(1);
  ASSERT_NE(Panel(), nullptr);
  auto* panel = Panel()->GetComponent<InternetPanelObject>();
  struct Case {
    const char* language;
    int toasts, pickers;
  } cases[] = {{"English", 1, 0}, {"German", 0, 1}, {"Japanese", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    tf::AndroidToasts::ClearShown();
    // The request counter keeps growing across cases, so the difference is compared, not the
    // total.
    const int before = tf::Reachability::WifiPickerRequests();
    InternetPanelObject::SetSystemLanguage(c.language);
    // The panel stays open through the three cases, and the language is read when the button
    // method runs, not when the panel was created.
    panel->ShowToast();
    EXPECT_EQ(static_cast<int>(tf::AndroidToasts::Shown().size()), c.toasts);
    EXPECT_EQ(tf::Reachability::WifiPickerRequests() - before, c.pickers);
  }
}

// The shipped panel's "Wi-Fi settings" button opens the Wi-Fi picker in any language, as its
// label promises, rather than a toast that repeats the panel's own title.
TEST_F(InternetPanelTest, TheShippedWifiButtonOpensThePickerWhateverTheLanguage) {
  SetOffline(true);
  Launch();
  Frames(1);
  ASSERT_NE(Panel(), nullptr);
  // Found by child name and pressed through its Button component, so this covers the panel's own
  // wiring and not just the method behind it.
  tf::Transform* wifi = Panel()->transform().Find("WifiButton");
  ASSERT_TRUE(wifi && wifi->gameObject().GetComponent<tf::Button>());
  for (const char* language : {"English", "German"}) {
    SCOPED_TRACE(language);
    InternetPanelObject::SetSystemLanguage(language);
    tf::AndroidToasts::ClearShown();
    const int before = tf::Reachability::WifiPickerRequests();
    wifi->gameObject().GetComponent<tf::Button>()->Press();
    EXPECT_EQ(tf::Reachability::WifiPickerRequests() - before, 1);
    EXPECT_TRUE(tf::AndroidToasts::Shown().empty());
    Settle(3);  // the picker answers by itself headless and hands the app back
  }
}

TEST_F(InternetPanelTest, AFailedWifiPickerDegradesToTheToast) {
  SetOffline(true);
  Launch();
  Frames(1);
  ASSERT_NE(Panel(), nullptr);
  for (const char* failure : {"no activity", "no picker on the device"}) {
    SCOPED_TRACE(failure);
    tf::AndroidToasts::ClearShown();
    // Lives for one pass of the loop, so the activity class is registered again before the second
    // failure is tried.
    std::optional<WithoutJavaClass> noActivity;
    if (failure == std::string("no activity")) noActivity.emplace(tf::ActivityClass);
    // One cause is active per pass: first the picker is available but the activity class is
    // missing, then the class is present and the picker is not.
    tf::Reachability::SetWifiPickerAvailable(failure == std::string("no activity"));
    tf::LogCapture console;
    Panel()->GetComponent<InternetPanelObject>()->OpenWifiSettings();
    ASSERT_EQ(tf::AndroidToasts::Shown().size(), 1u);
    EXPECT_EQ(tf::AndroidToasts::Shown()[0].text, "No Internet Connection!");
    EXPECT_EQ(console.Count(tf::LogType::Error, "OpenWifiSettings failed"), 1);
    // An attempt that failed isn't counted as a picker request, and the single toast above is the
    // sole thing the player sees.
    EXPECT_EQ(tf::Reachability::WifiPickerRequests(), 0);
  }
}

TEST(SystemLanguageTest, LocaleNamesGiveLanguageNames) {
  struct Case {
    const char* lang;
    const char* language;
  } cases[] = {{"en_US.UTF-8", "English"}, {"de_DE.UTF-8", "German"}, {"C.UTF-8", "English"},
               {"pt_BR", "Portuguese"},   {"xx_YY", "Unknown"}};
  const char* savedAll = std::getenv("LC_ALL");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = savedAll ? savedAll : "";
  for (const Case& c : cases) {
    // LC_ALL takes precedence over LANG and the other locale variables, so the host's settings
    // can't affect the result. The plain C locale counts as English, and an unlisted code such as
    // xx gives "Unknown".
    setenv("LC_ALL", c.lang, 1);
    EXPECT_EQ(InternetPanelObject::SystemLanguage(), c.language) << c.lang;
  }
  // Restores an unset variable by unsetting it, since an empty LC_ALL isn't the same as none.
  if (savedAll) setenv("LC_ALL", saved.c_str(), 1); else unsetenv("LC_ALL");
}

}  // namespace
}  // namespace Monetization
