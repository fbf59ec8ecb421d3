/*
 * Follows a user's privacy decision from the platform's consent form to the ad and analytics
 * services. The platform's answer is stored as two facts, whether the consent area applies and
 * whether ads may be personalised, and ConsentManager passes these on to Firebase, MAX, Adjust and
 * the AdMob request extras. The first tests set the stored values directly, while the flow tests
 * boot the engine, accept the policy and let simulated time run. Work meant for the main thread
 * takes effect only when the ThreadDispatcher ticks.
 */
#include "sdk/consent/admob_consent_management.h"

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "sdk/core/monetization_constants.h"

#include "platform/android/android_plugins.h"
#include "platform/audio/audio_system.h"
#include "platform/device/system_info.h"
#include "platform/engine/time.h"
#include "platform/services/consent_form_model.h"
#include "platform/services/consent_platform.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/consent/consent_manager.h"
#include "sdk/consent/consent_settings.h"
#include "sdk/consent/privacy_policy_panel.h"
#include "sdk/core/monetization_preferences.h"
#include "sdk/core/thread_dispatcher.h"
#include "sdk/remote_config/remote_config_manager.h"
#include "tests/sdk/consent/consent_fixture.h"

namespace Monetization {
namespace {

using testing::SdkContentTest;

TEST(PurposeConsentTest, SevenPurposesDecidePersonalisedAds) {
  // Refusing purpose 1, 7 or 9 alone is enough to lose personalised ads, while 5, 6 and 8 can be
  // refused without effect, as the first text shows. A nine-character text has no position 10, so
  // it counts as a refusal.
  struct Case {
    const char* purposes;
    bool personalized;
  } cases[] = {
      {"1111001011", true},   // 1-4, 7, 9, 10 granted, the rest refused
      {"1111001001", false},  // purpose 9 refused
      {"1111111111", true},   {"0111111111", false}, {"1111110111", false},
      {"11110010111", true},  // longer texts are read by the same positions
      {"111111111", false},   // nine characters
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AdmobConsentManagement::IsPersonalized(c.purposes), c.personalized) << c.purposes;
  // Lengths have to agree: a matching first character is not enough when the text is longer than
  // the list.
  EXPECT_FALSE(AdmobConsentManagement::CompareStringWithChars("11", {'1'}));
}

class ConsentTest : public SdkContentTest {
 protected:
  void SetUp() override {
    SdkContentTest::SetUp();
    // These callbacks stand in for the MAX privacy calls and append to one list, so a comparison
    // checks the values and the order together.
    ApplovinConsentSettings::SetPrivacyCalls({[this](bool v) { max.push_back("DoNotSell " + std::to_string(v)); },
                                              [this](bool v) { max.push_back("HasUserConsent " + std::to_string(v)); }});
  }
  void TearDown() override {
    // The callbacks capture this fixture, so they must be dropped before it goes away. The device
    // rule and the memory override also outlive a test and are put back here.
    ApplovinConsentSettings::SetPrivacyCalls({});
    Runtime::RemoteConfig::RemoteConfigManager::Configuration().DisableMaxOn2GBDevices = true;
    tf::SystemInfo::SetSystemMemorySizeOverride(-1);
    SdkContentTest::TearDown();
  }
  // Starts analytics and lets Firebase and Adjust come up.
  void StartAnalytics() {
    Runtime::Analytics::AnalyticsManager::Initialize();
    // Frames have to pass before the services are up. The tick then runs what was queued for the
    // main thread, and the journal is cleared so that later rows come from the test itself.
    RunFor(2.0);
    ThreadDispatcher::GetTickable().Tick();
    tf::Journal::Clear();
  }
  nlohmann::json LastFirebaseConsent() {
    auto rows = Rows("FirebaseAnalytics", "SetConsent");
    return rows.empty() ? nlohmann::json() : rows.back().payload;
  }
  // Turns the options of the latest sharing request into a map, so that cases can look them up by
  // key. The map is empty when no request was made.
  std::map<std::string, std::string> LastAdjustOptions() {
    std::map<std::string, std::string> out;
    auto rows = Rows("Adjust", "TrackThirdPartySharing");
    if (rows.empty()) return out;
    EXPECT_TRUE(rows.back().payload["enabled"].is_null()) << "the overall switch is left unset";
    for (const auto& o : rows.back().payload["granularOptions"]) {
      EXPECT_EQ(o["partner"], "google_dma");
      out[o["key"]] = o["value"];
    }
    return out;
  }
  std::vector<std::string> max;
};

TEST_F(ConsentTest, GdprAppliesGivesTheConsentArea) {
  struct Case {
    std::optional<int> gdprApplies;
    // Only a stored 1 means that the area applies; 0, an unknown 2 and an absent value all give
    // false.
    bool area;
  } cases[] = {{1, true}, {0, false}, {2, false}, {std::nullopt, false}};
  for (const Case& c : cases) {
    // Clearing first makes the absent case truly absent and removes the decision stored by the
    // case before.
    tf::PlayerPrefs::DeleteAll();
    if (c.gdprApplies) tf::PlayerPrefs::SetInt(tf::TcfGdprAppliesKey, *c.gdprApplies);
    // The same granting text is used in each case, which shows that personalised ads do not depend
    // on whether the area applies.
    tf::PlayerPrefs::SetString(tf::TcfPurposeConsentsKey, "1111001011");
    AdmobConsentManagement::CheckPurposeConsent();
    EXPECT_EQ(MonetizationPreferences::ConsentEuropeanArea.Get(), c.area) << c.gdprApplies.value_or(-1);
    EXPECT_TRUE(MonetizationPreferences::PersonalizedAds.Get());
  }
}

TEST_F(ConsentTest, EveryNetworkIsToldTheStoredDecision) {
  // A refusal flips values in opposite directions: DoNotSell and npa become 1 while HasUserConsent
  // and the two Adjust ad options become 0. The area changes nothing but eea, so the expectations
  // of the first and third cases differ only there.
  struct Case {
    bool area, personalized;
    const char* firebase;
    std::vector<std::string> max;
    const char* eea;
    const char* personalization;
    const char* npa;
  } cases[] = {
      {false, true, "Granted", {"DoNotSell 0", "HasUserConsent 1"}, "0", "1", "0"},
      {false, false, "Denied", {"DoNotSell 1", "HasUserConsent 0"}, "0", "0", "1"},
      {true, true, "Granted", {"DoNotSell 0", "HasUserConsent 1"}, "1", "1", "0"},
      {true, false, "Denied", {"DoNotSell 1", "HasUserConsent 0"}, "1", "0", "1"},
  };
  StartAnalytics();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.area ? "in area, " : "outside, ") + (c.personalized ? "consenting" : "refusing"));
    // The MAX list is emptied for each case, but the journal is not, which is why the helpers read
    // its last row.
    max.clear();
    MonetizationPreferences::ConsentEuropeanArea.Set(c.area);
    MonetizationPreferences::PersonalizedAds.Set(c.personalized);
    ConsentManager::UpdateConsentOnMainThread();
    EXPECT_TRUE(Rows("FirebaseAnalytics", "SetConsent").empty() || max.empty()) << "applied only on the main thread's tick";
    // UpdateConsentOnMainThread only queues the work; this tick carries it out.
    ThreadDispatcher::GetTickable().Tick();

    const nlohmann::json firebase = LastFirebaseConsent();
    for (const char* type : {"AdStorage", "AdUserData", "AdPersonalization"}) EXPECT_EQ(firebase[type], c.firebase) << type;
    EXPECT_EQ(max, c.max);
    const auto adjust = LastAdjustOptions();
    EXPECT_EQ(adjust.size(), 3u);
    EXPECT_EQ(adjust.at("eea"), c.eea);
    EXPECT_EQ(adjust.at("ad_personalization"), c.personalization);
    EXPECT_EQ(adjust.at("ad_user_data"), c.personalization);
    const AdRequest request = MonetizationConstants::CreateAdRequest();  // what every AdMob request carries
    EXPECT_EQ(request.extras, (std::vector<std::pair<std::string, std::string>>{{"npa", c.npa}}));
  }
}

TEST_F(ConsentTest, FirebaseWaitsForAnalyticsAndSmallDevicesSkipMax) {
  tf::DeviceLogCapture log;
  MonetizationPreferences::PersonalizedAds.Set(true);
  // Analytics has not been started here, so Firebase is skipped with a log line instead of being
  // called too early.
  ConsentManager::ApplyStoredConsent();
  EXPECT_TRUE(Rows("FirebaseAnalytics", "SetConsent").empty());
  EXPECT_TRUE(log.Has("[Firebase] Failed to apply consent settings because analytics not initialized."));

  struct Case {
    bool disableMax;
    int memory;
    bool told;
  } cases[] = {{true, 2048, false}, {true, 2049, true}, {false, 1024, true}};
  for (const Case& c : cases) {
    max.clear();
    Runtime::RemoteConfig::RemoteConfigManager::Configuration().DisableMaxOn2GBDevices = c.disableMax;
    tf::SystemInfo::SetSystemMemorySizeOverride(c.memory);
    ConsentManager::ApplyStoredConsent();
    EXPECT_EQ(!max.empty(), c.told) << c.disableMax << " at " << c.memory << " MB";
  }
}

// What the consent flow asks of the ads manager.
struct AppOpenRecorder final : IAdsLink {
  // Calls are kept in order, because blocking the app-open ad and extending its time are compared
  // as a sequence.
  std::vector<std::string> calls;
  void Initialize(tf::ScriptableObject&) override {}
  void ShowAppOpen() override {}
  void ExtendAppOpenTime() override { calls.push_back("ExtendAppOpenTime"); }
  void ShowAppOpenOnLoad(bool value) override { calls.push_back(value ? "ShowAppOpenOnLoad True" : "ShowAppOpenOnLoad False"); }
  // The handler is not kept, so no app state change reaches a subscriber through this double.
  int SubscribeAppStateChanged(std::function<void(AppState)>) override { return 0; }
  void UnsubscribeAppStateChanged(int) override {}
};

// The whole flow, from the policy's acceptance through the platform's answer.
class ConsentFlowTest : public ConsentTest {
 protected:
  void AcceptAndGather() {
    Launch();
    // ASSERT_TRUE leaves only this helper. If the press fails, the test is marked as failed but
    // its caller carries on.
    ASSERT_TRUE(PrivacyPolicyPanel::PressAccept());
  }
};

TEST_F(ConsentFlowTest, OutcomesAndWhatTheNetworksAreTold) {
  // An error does not stop the flow: HasUserConsent still becomes true and Firebase is told
  // Granted. After the form error the area stays false even though the region is set to eea.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, nlohmann::json>> settings;
    const char* response;
    const char* firebase;
    bool area;
  } cases[] = {
      {"outside the area, first start", {{"/consent/region", "other"}}, "CanRequestAds", "Granted", false},
      {"in the area, refusing", {{"/consent/region", "eea"}, {"/consent/choice", "reject"}}, "Obtained Successfully",
       "Denied", true},
      {"in the area, consenting", {{"/consent/region", "eea"}, {"/consent/choice", "accept"}}, "Obtained Successfully",
       "Granted", true},
      {"update error", {{"/consent/updateError", "Misconfigured app id"}}, "UpdateError : Misconfigured app id",
       "Granted", false},
      {"form error", {{"/consent/region", "eea"}, {"/consent/formError", "No form"}}, "ShowError : No form", "Granted",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has to look like a first start. A stored acceptance or an override left by the
    // case before, such as the form error, would change the outcome.
    tf::PlayerPrefs::DeleteAll();
    tf::ServiceSettings::Reset();
    for (const auto& [pointer, value] : c.settings) tf::ServiceSettings::Override(pointer, value);
    tf::DeviceLogCapture log;
    AcceptAndGather();
    // Six seconds cover the delayed start of the consent flow, the form and its answer.
    RunFor(6.0);
    EXPECT_TRUE(log.Has(std::string("[Consent] Response : ") + c.response));
    EXPECT_TRUE(MonetizationPreferences::HasUserConsent.Get());
    EXPECT_EQ(MonetizationPreferences::ConsentEuropeanArea.Get(), c.area);
    EXPECT_EQ(LastFirebaseConsent()["AdPersonalization"], c.firebase);
    // Once the flow has ended, leaving the app does not freeze the game.
    tf::Application::NotifyFocus(false);
    tf::Application::NotifyFocus(true);
    EXPECT_FLOAT_EQ(tf::Time::timeScale(), 1.0f);
    EXPECT_FALSE(tf::AudioListener::pause());
  }
}

TEST_F(ConsentFlowTest, ADebugGeographyTravelsWithTheTestDevices) {
  struct Case {
    const char* geography;
    // GDPR is sent as 1 and Other as 4. Disabled sends no debug geography at all.
    std::optional<int> platformGeography;
  } cases[] = {{"GDPR", 1}, {"Other", 4}, {"Disabled", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.geography);
    tf::PlayerPrefs::DeleteAll();
    // The file is written before the launch, so the flow reads this case's geography when it
    // starts.
    Write("Resources/Configurations/ConsentDebugging.json",
          std::string(R"({"type": "ConsentConfiguration", "Geography": ")") + c.geography +
              R"(", "DeviceIds": ["SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"]})");
    AcceptAndGather();
    // Just past the two-second delay before consent starts, which is enough for the request to be
    // recorded.
    RunFor(2.1);
    const auto requests = Rows("UMP", "RequestConsentInfoUpdate");
    ASSERT_EQ(requests.size(), 1u);
    const nlohmann::json& request = requests[0].payload;
    EXPECT_EQ(request["tagForUnderAgeOfConsent"], false);
    if (!c.platformGeography) {
      EXPECT_FALSE(request.contains("debugGeography")) << "a plain request";
      continue;
    }
    EXPECT_EQ(request["debugGeography"], *c.platformGeography);
    EXPECT_EQ(request["testDeviceHashedIds"],
              nlohmann::json::array({"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
  }
}

TEST_F(ConsentFlowTest, TheFormFreezesTimeAndAudioAndTheAnswerRestoresThem) {
  // Audio is muted in both passes, so the second one shows that the time scale and the sound are
  // controlled separately.
  for (bool pause : {true, false}) {
    SCOPED_TRACE(pause ? "PauseTimeScale" : "time keeps running");
    tf::PlayerPrefs::DeleteAll();
    Write("Resources/Configurations/ConsentDebugging.json",
          std::string(R"({"type": "ConsentConfiguration", "MuteAudioListener": true, "PauseTimeScale": )") +
              (pause ? "true" : "false") + "}");
    tf::ServiceSettings::Override("/consent/region", "eea");
    // Keeps the form open for three seconds before it is answered, long enough to look at the
    // frozen state in between.
    tf::ServiceSettings::Override("/consent/form/headlessSeconds", 3.0);
    tf::DeviceLogCapture log;
    auto ads = std::make_shared<AppOpenRecorder>();
    MonetizationLinks::SetAds(ads);
    AcceptAndGather();
    // A scale other than the usual 1 shows that closing the form brings back the earlier value and
    // not a default.
    tf::Time::SetTimeScale(0.5f);
    RunFor(3.0);  // consent starts 2 s after analytics; the form is up 0.8 s later
    ASSERT_TRUE(tf::ConsentForms::Current());
    EXPECT_FLOAT_EQ(tf::Time::timeScale(), pause ? 0.0f : 0.5f);
    EXPECT_TRUE(tf::AudioListener::pause());
    EXPECT_TRUE(log.Has("[AppCycle] TimeScale : 0"));
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowAppOpenOnLoad False", "ExtendAppOpenTime"}))
        << "no app-open ad over the form";
    // Taking the link away ends the recording, so calls made while the form closes are not part of
    // the list.
    MonetizationLinks::SetAds(nullptr);

    // The form came up at about 2.8 s and closes at about 5.8 s, while this run ends at 6.5 s.
    // Frames are counted in unscaled time, so the wait ends even with the time scale at 0.
    RunFor(3.5);
    EXPECT_FALSE(tf::ConsentForms::Current());
    EXPECT_FLOAT_EQ(tf::Time::timeScale(), 0.5f);
    EXPECT_FALSE(tf::AudioListener::pause());
    EXPECT_TRUE(log.Has("[AppCycle] TimeScale : 0.5"));
  }
}

}  // namespace
}  // namespace Monetization
