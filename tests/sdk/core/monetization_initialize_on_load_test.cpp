/*
 * Checks the start-up sequence of the SDK from engine boot to the consent answer. Each test writes
 * its own content folder, boots a scene and reads the journal in which recording links note every
 * call the core makes to them. The privacy policy, the network and the configuration files decide
 * how far a launch gets; the tests change these and advance time to see the next step start or
 * stay away. Later tests cover the host object, which ticks the services and reacts to app events,
 * and the opening of the policy link.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "platform/android/android_plugins.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/scriptable_object.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"
#include "platform/storage/player_prefs.h"
#include "platform/device/device.h"
#include "sdk/core/monetization_constants.h"
#include "sdk/core/monetization_initialize_on_load.h"
#include "sdk/core/monetization_preferences.h"
#include "sdk/core/monetization_runner.h"
#include "sdk/core/monetization_services.h"
#include "tests/sdk/core/recording_links.h"
#include "tests/support/engine_fixture.h"

namespace Monetization {
namespace {

// The configuration objects the core only hands on are opaque to it; any asset type will do.
class OpaqueConfiguration : public tf::ScriptableObject {};
// The name given here is the one the "type" field of the JSON files must use, so the three
// configurations written in SetUp load as this class.
TF_REGISTER(OpaqueConfiguration, "TestOpaqueConfiguration") { type.Base<tf::ScriptableObject>(); }

class StartupTest : public tf::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = TempDir();
    // The smallest content that boots: an empty scene, a one-object panel and the configurations
    // the start-up asks for. A test that needs another setting overwrites its file before Launch.
    Write("Scenes/First.json", R"({"objects": []})");
    Write("Resources/Panels/Privacy.json", R"({"objects": [{"id": "p", "name": "Panel"}]})");
    Write("Resources/Configurations/SDKConfiguration.json", R"({"type": "SDKConfiguration", "AutoInitialize": true})");
    Write("Resources/Configurations/PrivacyPolicyPanel.json",
          R"({"type": "PrivacyConfiguration", "PanelPath": "Panels/Privacy", "PrivacyPolicyLink": "https://example.org/p"})");
    Write("Resources/Configurations/InternetPopupSettings.json", R"({"type": "InternetPanelConfiguration"})");
    for (const char* name : {"AdUnitsSettings", "ConsentDebugging", "DefaultRemoteSettings"})
      Write(std::string("Resources/Configurations/") + name + ".json", R"({"type": "TestOpaqueConfiguration"})");
    tf::Application::SetContentPath(root / "content");
    tf::Application::SetPersistentDataPath(root);
    // Drops assets loaded by an earlier test, so the files just written are the ones read.
    tf::Resources::UnloadAll();
    tf::PlayerPrefs::DeleteAll();
    links->Install();
  }
  void TearDown() override {
    // Destroying the host calls the remote and ads links, so the engine goes down while they are
    // still installed.
    EngineTest::TearDown();
    testing::RecordingLinks::Uninstall();
    tf::PlayerPrefs::DeleteAll();
  }
  void Write(const std::string& relative, const std::string& text) {
    auto file = root / "content" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // A new process start on the same stored settings.
  void Launch() {
    // The first launch uses the engine that SetUp initialised. Later ones restart it and drop
    // loaded assets, while the stored preferences stay, as they would on a device.
    if (launched) {
      tf::Engine::Shutdown();
      tf::Engine::Initialize({});
      tf::Resources::UnloadAll();
    }
    launched = true;
    // The journal covers the latest launch only, but the device log capture is not cleared and
    // keeps lines from earlier ones.
    links->journal.clear();
    ASSERT_TRUE(tf::Engine::Boot("First"));
  }
  bool Saw(const std::string& line) const { return links->Saw(line); }
  size_t IndexOf(const std::string& line) const {
    // Gives the journal's size when the line is missing, so check with Saw first before comparing
    // two positions.
    return std::find(links->journal.begin(), links->journal.end(), line) - links->journal.begin();
  }

  std::filesystem::path root;
  // Works both ways: tests read its journal, and set its fields or call the callbacks it kept to
  // play the part of the services.
  std::shared_ptr<testing::RecordingLinks> links = std::make_shared<testing::RecordingLinks>();
  tf::DeviceLogCapture device;
  bool launched = false;
};

TEST_F(StartupTest, FirstLaunchStopsAtThePrivacyPanelUntilAccepted) {
  Launch();
  EXPECT_EQ(MonetizationPreferences::SessionCount.Get(), 1);
  EXPECT_TRUE(device.Has("[SDK] Session Count : 1"));
  EXPECT_TRUE(device.Has("[SDK] Initializing TWMonetization v5.1.0-beta3"));
  // The comparison is exact, so a service started too early fails here as well as one that is
  // missing. Subscribing to the privacy panel comes last, and there the start-up waits.
  const std::vector<std::string> expected{"AppMetrica.Activate",
                                          "Remote.Default AdsSettings=\"{}\"",
                                          "Remote.Default Taichi_Enabled=false",
                                          "Remote.Default Taichi_MaxValue=0.150000",
                                          "Remote.SubscribeFetch",
                                          "Privacy.Subscribe"};
  EXPECT_EQ(links->journal, expected);
  EXPECT_NE(tf::GameObject::Find("Privacy(Clone)"), nullptr);
  EXPECT_NE(tf::GameObject::Find("MonetizationObject"), nullptr);
  EXPECT_EQ(tf::Screen::sleepTimeout(), -1);
  // Personalised ads are on when nothing is stored, which gives "0" in the ad request.
  EXPECT_TRUE(MonetizationPreferences::PersonalizedAds.Get());
  EXPECT_EQ(MonetizationConstants::CreateAdRequest().Extra("npa"), "0");

  RunFor(5);
  EXPECT_EQ(links->journal.size(), expected.size()) << "nothing may start before acceptance";

  ASSERT_TRUE(links->accepted);
  // Plays the user's acceptance. Analytics must start inside this call, since no frame runs before
  // the check.
  links->accepted();
  EXPECT_TRUE(Saw("Analytics.Initialize"));
  // The two steps bracket the one-second mark: ads are absent at 0.95 s and present at 1.05 s. The
  // next second reaches 2.05 s, past the two-second mark for consent.
  RunFor(0.95);
  EXPECT_FALSE(Saw("Ads.Initialize"));
  RunFor(0.1);
  EXPECT_TRUE(Saw("Ads.Initialize"));
  EXPECT_FALSE(Saw("Consent.Initialize"));
  RunFor(1.0);
  EXPECT_TRUE(Saw("Consent.Initialize"));
  EXPECT_TRUE(device.Has("[Consent] GatherConsent"));
  ASSERT_TRUE(links->consentDone);
  // The answer is logged and then passed on as a consent update, which must be the journal's last
  // entry.
  links->consentDone("OK");
  EXPECT_TRUE(device.Has("[Consent] Response : OK"));
  EXPECT_EQ(links->journal.back(), "Consent.Update");
}

TEST_F(StartupTest, LaterLaunchStartsAnalyticsInsideInitializeAndCountsDelaysFromTheFirstTick) {
  Launch();
  // Stores the acceptance directly, without the panel's callback. The launch before it is there to
  // make the next one session 2.
  MonetizationPreferences::PrivacyPolicy.Set(true);
  Launch();
  EXPECT_EQ(MonetizationPreferences::SessionCount.Get(), 2);
  EXPECT_TRUE(device.Has("[SDK] Session Count : 2"));
  EXPECT_TRUE(Saw("Analytics.Initialize")) << "before any frame has run";
  EXPECT_FALSE(Saw("Privacy.Subscribe"));
  EXPECT_EQ(tf::GameObject::Find("Privacy(Clone)"), nullptr);

  Frames(58);  // the host's first tick is the first frame, which already counts
  EXPECT_FALSE(Saw("Ads.Initialize"));
  // At 60 frames a second, 58 frames are 0.97 s and 61 are 1.02 s. The 117 and 122 reached below
  // are 1.95 s and 2.03 s, around the two-second mark.
  Frames(3);
  EXPECT_TRUE(Saw("Ads.Initialize"));
  Frames(56);
  EXPECT_FALSE(Saw("Consent.Initialize"));
  Frames(5);
  EXPECT_TRUE(Saw("Consent.Initialize"));
  EXPECT_LT(IndexOf("Analytics.Initialize"), IndexOf("Ads.Initialize"));
}

TEST_F(StartupTest, WithoutAutomaticStartOnlyTheSessionIsCountedUntilTheGameStartsTheSdk) {
  // Replaces the file from SetUp before the launch that reads it.
  Write("Resources/Configurations/SDKConfiguration.json", R"({"type": "SDKConfiguration", "AutoInitialize": false})");
  Launch();
  RunFor(3);
  EXPECT_EQ(links->journal, std::vector<std::string>{"AppMetrica.Activate"});
  EXPECT_EQ(tf::GameObject::Find("MonetizationObject"), nullptr);

  // This thread runs no frame while it waits, so the initialisation has to complete without one.
  MonetizationServices::Ads::Initialize().get();
  EXPECT_NE(tf::GameObject::Find("MonetizationObject"), nullptr);
  EXPECT_TRUE(Saw("Privacy.Subscribe"));
  // A second call must not start the SDK again, so the subscription stays at one.
  MonetizationServices::Ads::Initialize();
  EXPECT_EQ(std::count(links->journal.begin(), links->journal.end(), "Privacy.Subscribe"), 1);
}

TEST_F(StartupTest, OfflineStartWaitsInOneSecondStepsUntilReachable) {
  // Accepted beforehand, so the network is the only thing holding the start-up back.
  MonetizationPreferences::PrivacyPolicy.Set(true);
  links->online = false;
  Launch();
  RunFor(4);
  EXPECT_FALSE(Saw("Analytics.Initialize"));
  links->online = true;
  // The connection is looked at once a second, so one step and a little more is enough to notice
  // it.
  RunFor(1.05);
  EXPECT_TRUE(Saw("Analytics.Initialize"));
}

TEST_F(StartupTest, AMissingConfigurationStopsOnlyItsStep) {
  std::filesystem::remove(root / "content/Resources/Configurations/ConsentDebugging.json");
  MonetizationPreferences::PrivacyPolicy.Set(true);
  Launch();
  // Goes past the two-second mark, when the consent step would have started.
  RunFor(2.5);
  EXPECT_TRUE(Saw("Ads.Initialize"));
  EXPECT_FALSE(Saw("Consent.Initialize"));
  EXPECT_EQ(device.Count(tf::LogType::Error), 1);
  // One error in total and one that names the asset: the missing file is the only error reported.
  EXPECT_EQ(device.Count(tf::LogType::Error, "\"Configurations/ConsentDebugging\""), 1);
  const int frame = tf::Time::frameCount();
  Frames(10);
  // The engine must go on running frames after the failed step.
  EXPECT_EQ(tf::Time::frameCount(), frame + 10);
}

TEST_F(StartupTest, TheHostTicksDispatcherThenDelayedActionsThenThePanelManager) {
  struct Case {
    const char* visibility;
    bool popup;
    int ticked;
  };
  // The panel manager is ticked only when the visibility is "UpdateLoop" and the popup is enabled.
  // It is then the third tickable beside the dispatcher and the delayed actions.
  for (Case c : {Case{"UpdateLoop", true, 3}, Case{"UpdateLoop", false, 2}, Case{"ViaCode", true, 2}}) {
    SCOPED_TRACE(c.visibility);
    Write("Resources/Configurations/InternetPopupSettings.json",
          std::string(R"({"type": "InternetPanelConfiguration", "Visibility": ")") + c.visibility + "\"}");
    links->showInternetPopup = c.popup;
    // The links outlive the case, so the count of the previous one has to be reset.
    links->panelTicks = 0;
    launched = true;  // every case is a fresh process
    Launch();
    Frames(2);
    auto* runner = tf::GameObject::Find("MonetizationObject")->GetComponent<MonetizationRunner>();
    EXPECT_EQ(runner->tickablesCount, c.ticked);
    // Two frames give two ticks when the panel manager is among the tickables, and none otherwise.
    EXPECT_EQ(links->panelTicks, c.ticked == 3 ? 2 : 0);
  }
  std::vector<std::string> order;
  MonetizationServices::DelayedAction::Add([&] { order.push_back("delayed"); }, 0, true);
  // Queued after the delayed action and from another thread, yet it must run first, because the
  // host ticks the dispatcher first. The join makes sure it is queued before the frame.
  std::thread([&] { MonetizationServices::Dispatcher::Add([&] { order.push_back("dispatched"); }); }).join();
  EXPECT_TRUE(order.empty());
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"dispatched", "delayed"}));
}

TEST_F(StartupTest, HostReactsToAppStateFocusAndDestruction) {
  Launch();
  Frames(1);
  ASSERT_TRUE(links->appState);
  // Going to the background shows no ad; the return to the foreground shows exactly one.
  links->appState(AppState::Background);
  EXPECT_FALSE(Saw("Ads.ShowAppOpen"));
  links->appState(AppState::Foreground);
  EXPECT_EQ(std::count(links->journal.begin(), links->journal.end(), "Ads.ShowAppOpen"), 1);
  EXPECT_TRUE(device.Has("[Admob] AppStateChanged: Foreground"));

  std::vector<bool> focus;
  int token = MonetizationRunner::OnAppFocus.Subscribe([&](bool f) { focus.push_back(f); });
  tf::Application::NotifyFocus(false);
  // A pause is logged but must not reach the focus subscribers, so the list holds a single false.
  tf::Application::NotifyPause(true);
  // The event is static and the handler refers to a local list, so it has to be removed before the
  // test ends.
  MonetizationRunner::OnAppFocus.Unsubscribe(token);
  EXPECT_EQ(focus, std::vector<bool>{false});
  EXPECT_TRUE(device.Has("[AppCycle] OnApplicationFocus : False"));
  EXPECT_TRUE(device.Has("[AppCycle] OnApplicationPause : True"));

  tf::Destroy(tf::GameObject::Find("MonetizationObject"));
  // Lets the destruction take effect. The host then disposes of the remote link first and drops
  // its ads subscription last.
  Frames(1);
  ASSERT_GE(links->journal.size(), 2u);
  EXPECT_EQ(*(links->journal.end() - 2), "Remote.Dispose");
  EXPECT_EQ(links->journal.back(), "Ads.Unsubscribe 7");
}

TEST_F(StartupTest, FetchHandlerForwardsTheRemoteSettingsWhenThereAreAny) {
  Launch();
  ASSERT_TRUE(links->fetchComplete);
  // With no remote settings the handler adds nothing, so the journal still ends with the line from
  // the launch.
  links->fetchComplete();
  EXPECT_EQ(links->journal.back(), "Privacy.Subscribe");
  links->adsSettings = R"({"ShowInternetPopup":false})";
  links->fetchComplete();
  // The settings are embedded as a JSON object, not as a quoted string.
  EXPECT_EQ(links->journal.back(), R"(AppMetrica.Event Monetization {"RemoteSettings":{"ShowInternetPopup":false}})");
}

TEST_F(StartupTest, VisitPrivacyPolicyExtendsTheAppOpenTimeThenOpensTheLink) {
  Launch();
  MonetizationInitializeOnLoad::VisitPrivacyPolicy();
  EXPECT_EQ(links->journal.back(), "Ads.ExtendAppOpenTime");
  // The opened address is kept by the device and not in the journal, and it must be the one
  // written to the panel's configuration in SetUp.
  ASSERT_FALSE(tf::Device::OpenedURLs().empty());
  EXPECT_EQ(tf::Device::OpenedURLs().back(), "https://example.org/p");
}

// A device that cannot open the link tells the player so, with the address: whether no opener
// starts at all, or one starts and finds no browser (xdg-open then exits with a failure status).
TEST_F(StartupTest, APrivacyLinkNoBrowserCanOpenIsExplainedByAToast) {
  Launch();
  const std::filesystem::path dir = root / "openers";
  std::filesystem::create_directories(dir);
  // Writes a small executable script that does nothing but exit with the given status, to stand in
  // for the program that opens links.
  auto opener = [&](const std::string& name, int exitStatus) {
    const std::filesystem::path script = dir / name;
    std::ofstream(script) << "#!/bin/sh\nexit " << exitStatus << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script.string();
  };
  struct Case {
    const char* what;
    std::string opener;
    bool toast;
  } cases[] = {
      {"no opener on the device", (dir / "no-such-opener").string(), true},
      {"an opener that finds no browser", opener("no-browser.sh", 3), true},
      {"an opener whose browser fails", opener("failing-browser.sh", 4), true},
      {"an opener that opens the link", opener("browser.sh", 0), false},
  };
  // Without this the device does not start a program. The opener and this switch are static, so
  // both are set again at the end for later tests.
  tf::Device::SetLaunchesURLs(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tf::AndroidToasts::ClearShown();
    tf::Device::SetURLOpener(c.opener);
    MonetizationInitializeOnLoad::VisitPrivacyPolicy();
    // The exit status decides whether a toast is due, so the toasts are read once the program has
    // ended and a frame has passed.
    tf::Device::WaitForLaunchedPrograms();
    Frames(1);
    auto toasts = tf::AndroidToasts::Shown();
    ASSERT_EQ(toasts.size(), c.toast ? 1u : 0u);
    if (c.toast) {
      // Checks that the toast contains the address and leaves its wording open.
      EXPECT_NE(toasts[0].text.find("https://example.org/p"), std::string::npos) << toasts[0].text;
    }
  }
  tf::Device::SetURLOpener("xdg-open");
  tf::Device::SetLaunchesURLs(false);
}

}  // namespace
}  // namespace Monetization
