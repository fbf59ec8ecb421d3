// The collapsible AdMob banner on its own (the ads manager does not build it), against the AdMob
// stand-in with its events off the main thread, as the AdMob start-up sets them.
#include "sdk/ads/admob/admob_collapsible_banner.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/android/android_plugins.h"
#include "platform/services/ad_overlay_model.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/monetization_preferences.h"
#include "tests/sdk/ads/ad_units_fixture.h"

namespace Monetization {
namespace {

// A remote configuration whose one adjustable answer is the collapsible switch. It starts switched
// on, so a test that leaves it alone gets a unit that keeps its id.
struct Remote final : IRemoteConfigLink {
  bool useAdmobCollapsible = true;
  void AddOrUpdateValue(const std::string&, const RemoteDefault&) override {}
  void SubscribeFetchComplete(std::function<void()>) override {}
  std::string GetString(const std::string&) override { return ""; }
  bool ShowInternetPopup() override { return false; }
  bool UseAdmobCollapsible() override { return useAdmobCollapsible; }
  void Dispose() override {}
};

class AdmobCollapsibleBannerTest : public testing::AdsTest {
 protected:
  // Goes straight to EngineTest::SetUp and leaves out the AdsTest one, so neither the consent
  // value nor the ad unit configuration is set here. The tests drive a banner unit directly and do
  // not start the ads manager.
  void SetUp() override {
    EngineTest::SetUp();
    tf::ServiceSettings::Reset();
    tf::ServiceSettings::Override("/ads/seed", 5);
    tf::ServiceSettings::Override("/ads/fill", 1.0);
    tf::PlayerPrefs::DeleteAll();
    // In session 1 the unit would drop its id and never load, so the shared setup begins at
    // session 2.
    MonetizationPreferences::SessionCount.Set(2);
    Restart();
    tf::Journal::Clear();
    remote = std::make_shared<Remote>();
    MonetizationLinks::SetRemote(remote);
    // Ad events are raised off the main thread, so the list is written under the mutex that
    // Revenue() and the tests also take.
    AdsReporting::ReportAdRevenue = [this](const AdRevenueInfo& info) {
      std::lock_guard lock(mutex);
      revenue.push_back(AdFormatName(info.AdFormat) + " " + info.AdPlacement);
    };
    tf::AdmobMobileAds::RaiseAdEventsOnMainThread(false);
    tf::AdmobMobileAds::Initialize({});
    // Step also ticks the dispatcher and the delayed actions, which plain Frames calls here would
    // not do.
    Step(1);
  }
  void TearDown() override {
    // The callback captures the fixture, so it is removed before the rest is torn down.
    AdsReporting::ReportAdRevenue = nullptr;
    MonetizationLinks::SetRemote(nullptr);
    Restart();
    tf::ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  std::vector<std::string> Revenue() {
    std::lock_guard lock(mutex);
    return revenue;
  }
  // An empty result means that no strip exists, while {false} means that one exists but is hidden.
  // The tests rely on this to tell a destroyed banner from a hidden one.
  static std::vector<bool> Strips() {
    std::vector<bool> out;
    for (const auto& strip : tf::AdOverlays::Banners()) out.push_back(strip.visible);
    return out;
  }
  // Counts from the last journal clear, so a test that loops over cases clears the journal at the
  // top of each one.
  static int Loads() { return static_cast<int>(tf::Journal::Entries({.service = "AdMob", .call = "Load"}).size()); }

  std::shared_ptr<Remote> remote;
  AdmobCollapsibleBanner unit;
  std::mutex mutex;
  std::vector<std::string> revenue;
};

TEST_F(AdmobCollapsibleBannerTest, KeepsItsIdOnlyAfterTheFirstSessionWhileTheRemoteSwitchIsOn) {
  struct Case {
    const char* what;
    int session;
    bool linked, remoteOn;
    bool kept;
  };
  // The last row sets the switch to off but links no remote configuration, so that value must not
  // be seen and the built-in answer, on, decides.
  for (Case c : {Case{"first session", 1, true, true, false}, Case{"switched off remotely", 2, true, false, false},
                 Case{"second session, switch on", 2, true, true, true},
                 Case{"no remote configuration: the shipped switch is on", 3, false, false, true}}) {
    SCOPED_TRACE(c.what);
    tf::Journal::Clear();
    MonetizationPreferences::SessionCount.Set(c.session);
    remote->useAdmobCollapsible = c.remoteOn;
    MonetizationLinks::SetRemote(c.linked ? std::shared_ptr<IRemoteConfigLink>(remote) : nullptr);
    AdmobCollapsibleBanner banner;
    tf::DeviceLogCapture log;
    banner.Initialize("cb");
    EXPECT_EQ(banner.adUnitId, c.kept ? "cb" : "");
    EXPECT_EQ(log.Count(tf::LogType::Message, "CollapsibleBanner is initialized"), c.kept ? 1 : 0);
    // This call is also what makes a unit with an id start loading, so it has to come before the
    // load count below.
    EXPECT_FALSE(banner.HasBanner());
    EXPECT_EQ(Loads(), c.kept ? 1 : 0) << "a unit without an id never loads";
    banner.DestroyBanner();
  }
}

TEST_F(AdmobCollapsibleBannerTest, AsksForAStandardBannerThatCollapsesTowardsItsEdge) {
  struct Case {
    BannerPosition position;
    const char* extra;
    tf::AdOverlayAnchor anchor;
  };
  // The collapse direction has two values, and Center and the bare number 7 both take "bottom".
  // The anchor still follows the position: Center stays centred, while 7 lands at the bottom
  // centre.
  for (Case c : {Case{BannerPosition::Top, "top", tf::AdOverlayAnchor::TopCenter},
                 Case{BannerPosition::TopRight, "top", tf::AdOverlayAnchor::TopRight},
                 Case{BannerPosition::Bottom, "bottom", tf::AdOverlayAnchor::BottomCenter},
                 Case{BannerPosition::Center, "bottom", tf::AdOverlayAnchor::Center},
                 Case{static_cast<BannerPosition>(7), "bottom", tf::AdOverlayAnchor::BottomCenter}}) {
    SCOPED_TRACE(BannerPositionName(c.position));
    tf::Journal::Clear();
    AdmobCollapsibleBanner banner;
    banner.Initialize("cb");
    // The third field stays Top in all rows, so the rows expecting "bottom" would fail if it were
    // read in place of the second.
    banner.SetBannerPosition({BannerSize::Adaptive, c.position, BannerPosition::Top});
    // Called for its effect: it creates the view and sends the request that the journal checks
    // below read.
    banner.HasBanner();
    auto created = tf::Journal::Entries({.service = "AdMob", .call = "CreateBannerView"});
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].payload["width"], 320) << "320x50 whatever the configured size";
    EXPECT_EQ(created[0].payload["height"], 50);
    EXPECT_EQ(created[0].payload["adaptive"], false);
    auto loads = tf::Journal::Entries({.service = "AdMob", .call = "Load"});
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].payload["extras"]["collapsible"], c.extra);
    EXPECT_TRUE(loads[0].payload["extras"].contains("npa")) << "the SDK's own request underneath";
    ASSERT_EQ(tf::AdOverlays::Banners().size(), 1u);
    EXPECT_EQ(tf::AdOverlays::Banners()[0].anchor, c.anchor);
    // Removes the strip, since the next case expects to find exactly one.
    banner.DestroyBanner();
  }
}

TEST_F(AdmobCollapsibleBannerTest, LoadsOnceExpandsAndHandsOverToTheBannerChoiceAfterItCollapses) {
  unit.Initialize("cb");
  tf::DeviceLogCapture log;
  EXPECT_FALSE(unit.HasBanner()) << "nothing loaded yet: the load starts";
  EXPECT_TRUE(unit.bannerStatus);
  EXPECT_TRUE(unit.IsBannerActive());
  EXPECT_FALSE(unit.HasBanner()) << "one load per unit";
  EXPECT_EQ(Loads(), 1);

  // The checks fall at 1.1, 4.1, 6.9 and 7.3 s. The ad is expanded by 1.1 and folded by 4.1, so
  // the hand-over 3 s later is due by about 7.1, between the last two checks.
  Step(1.1);
  EXPECT_EQ(log.Count(tf::LogType::Message, "CollapsibleBanner loaded"), 1);
  EXPECT_TRUE(unit.isLoaded);
  EXPECT_TRUE(unit.isCollapsible);
  EXPECT_EQ(tf::Journal::Entries({.service = "AdMob", .call = "Expand"}).size(), 1u);
  EXPECT_EQ(Revenue(), std::vector<std::string>{"CollapsibleBanner collapsible"});
  EXPECT_EQ(Strips(), std::vector<bool>{true});
  EXPECT_FALSE(unit.HasBanner()) << "even loaded, the manager's choice never falls on it";

  Step(3.0);  // the stand-in folds it back after 3 s
  EXPECT_EQ(tf::Journal::Entries({.service = "AdMob", .call = "Collapse"}).size(), 1u);
  EXPECT_FALSE(unit.isCollapsible);
  Step(2.8);
  EXPECT_EQ(Strips(), std::vector<bool>{true}) << "still up during the 3 s after collapsing";
  EXPECT_EQ(log.Count(tf::LogType::Message, "BannerStatus = True"), 0);
  Step(0.4);
  EXPECT_EQ(log.Count(tf::LogType::Message, "BannerStatus = True"), 1) << "the manager chooses a banner again";
  EXPECT_EQ(log.Count(tf::LogType::Message, "CollapsibleBanner is hidden"), 1);
  EXPECT_EQ(Strips(), std::vector<bool>{false});
  EXPECT_FALSE(unit.bannerStatus);
}

TEST_F(AdmobCollapsibleBannerTest, OrdinaryCreativesUnwantedLoadsAndFailuresEndTheUnitsBanner) {
  struct Case {
    const char* what;
    double fill, collapsibleRate;
    bool wanted;  // through HasBanner, as the manager asks; otherwise a bare LoadBanner
    std::vector<std::string> revenue;
    std::vector<bool> strips;
    // managerCalls counts the "BannerStatus = True" lines, the sign that the ads manager was asked
    // to choose a banner again.
    int destroyedLogs, failedLogs, managerCalls;
  };
  for (const Case& c : {Case{"an ordinary creative", 1.0, 0.0, true, {"CollapsibleBanner non_collapsible"}, {true}, 0, 0, 0},
                        Case{"loaded while no banner is wanted", 1.0, 1.0, false, {}, {}, 1, 0, 0},
                        Case{"failed while a banner is wanted", 0.0, 1.0, true, {}, {}, 1, 1, 1}}) {
    SCOPED_TRACE(c.what);
    {
      // The lock ends with this block. Held any longer, it would stall the revenue callback, and
      // Revenue() would lock a mutex its own thread already holds.
      std::lock_guard lock(mutex);
      revenue.clear();
    }
    // The AdMob setting takes precedence over the general "/ads/fill" of 1.0 from SetUp, which is
    // how the last case gets its failure.
    tf::ServiceSettings::Override("/ads/admob/fill", c.fill);
    tf::ServiceSettings::Override("/ads/admob/collapsibleRate", c.collapsibleRate);
    AdmobCollapsibleBanner banner;
    banner.Initialize("cb");
    tf::DeviceLogCapture log;
    // HasBanner marks a banner as wanted and then loads. A bare LoadBanner leaves that mark unset,
    // so the ad that arrives is destroyed instead of shown.
    if (c.wanted) banner.HasBanner();
    else banner.LoadBanner();
    // Longer than the roughly 7.1 s a collapsible ad needs to load, fold and hand over, so an
    // ordinary creative still visible now has not been put on that path.
    Step(8);
    EXPECT_EQ(Revenue(), c.revenue);
    EXPECT_EQ(Strips(), c.strips);
    EXPECT_EQ(log.Count(tf::LogType::Message, "CollapsibleBanner is destroyed"), c.destroyedLogs);
    EXPECT_EQ(log.Count(tf::LogType::Error, "CollapsibleBanner failed to load : No fill."), c.failedLogs);
    EXPECT_EQ(log.Count(tf::LogType::Message, "BannerStatus = True"), c.managerCalls);
    EXPECT_FALSE(banner.isCollapsible);
    banner.DestroyBanner();
  }
}

}  // namespace
}  // namespace Monetization
