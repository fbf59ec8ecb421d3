#pragma once
// What the ads tests share: the ad units every test starts the networks with (one per format,
// named "<prefix>-<format>"), the remote policy and connectivity the ads code reads, a fresh
// SDK state per test, and frames that tick the SDK host's per-frame services.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ad_overlay_model.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/journal.h"
#include "platform/services/max_sdk.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"
#include "sdk/ads/ad_types.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/core/ad_network_info.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/monetization_preferences.h"
#include "sdk/core/thread_dispatcher.h"
#include "tests/support/engine_fixture.h"

namespace Monetization::testing {

inline AdNetworkInfo TestAdUnits(const std::string& prefix, bool withMRec) {
  std::vector<AdUnitIdInfo> units{{AdFormat::Interstitial, prefix + "-inter"}, {AdFormat::Rewarded, prefix + "-rw"},
                                  {AdFormat::AppOpen, prefix + "-ao"}, {AdFormat::Banner, prefix + "-bn"}};
  if (withMRec) units.push_back({AdFormat::MRec, prefix + "-mrec"});
  return AdNetworkInfo("key", units);
}

// The remote ad policy and the connectivity answer, as a test sets them.
struct PolicyLinks : IRemoteConfigLink, IInternetLink {
  bool online = true;
  int nextInterstitialDelay = 10;
  bool disableMaxOn2GBDevices = true;
  void AddOrUpdateValue(const std::string&, const RemoteDefault&) override {}
  void SubscribeFetchComplete(std::function<void()>) override {}
  std::string GetString(const std::string&) override { return ""; }
  bool ShowInternetPopup() override { return false; }
  int NextInterstitialDelay() override { return nextInterstitialDelay; }
  bool DisableMaxOn2GBDevices() override { return disableMaxOn2GBDevices; }
  void Dispose() override {}
  bool InternetAvailable() override { return online; }
  std::unique_ptr<ITickable> CreatePanelManager() override { return nullptr; }
};

class AdsTest : public tf::testing::EngineTest {
 protected:
  // A returning, consenting player; every ad request filled; seeded auctions.
  void SetUp() override {
    EngineTest::SetUp();
    tf::ServiceSettings::Reset();
    tf::ServiceSettings::Override("/ads/seed", 11);
    tf::ServiceSettings::Override("/ads/fill", 1.0);
    tf::Journal::Clear();
    tf::PlayerPrefs::DeleteAll();
    MonetizationPreferences::HasUserConsent.Set(true);
    MonetizationPreferences::SessionCount.Set(2);
    AdsManager::Reset();
    ThreadDispatcher::Discard();
    DelayedActionManager::Discard();
    config.ShowAppopenOnLoad = false;
    config.Applovin = TestAdUnits("max", true);
    config.Admob = TestAdUnits("adm", false);
  }
  void TearDown() override {
    AdsManager::Reset();
    MonetizationLinks::SetRemote(nullptr);
    MonetizationLinks::SetInternet(nullptr);
    tf::ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  // Installs `links` as the remote policy and connectivity the ads code reads.
  void UseLinks(const std::shared_ptr<PolicyLinks>& links) {
    MonetizationLinks::SetRemote(links);
    MonetizationLinks::SetInternet(links);
  }
  void Start() {
    AdsManager::Initialize(config);
    Step(2.5);  // both networks started and their first loads answered
  }
  // Frames with the SDK host's per-frame services, as the host object ticks them.
  void Step(double seconds) {
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      ThreadDispatcher::GetTickable().Tick();
      DelayedActionManager::GetTickable().Tick();
    }
  }
  // A second run inside one test: the networks' stand-ins forget the old units' subscriptions.
  void Restart() {
    AdsManager::Reset();
    tf::MaxSdk::Reset();
    tf::AdmobMobileAds::Reset();
    tf::AdOverlays::Reset();
    ThreadDispatcher::Discard();
    DelayedActionManager::Discard();
  }

  AdUnitsConfiguration config;
};

}  // namespace Monetization::testing
