/*
 * Drives the ad manager on a simulated clock and judges it by what it leaves behind: journal rows
 * for service calls, toasts, overlay visibility and the revenue text passed to a hook. The fixture
 * installs fake links and reporting hooks, a test sets the fill rates, starts the ads and steps
 * time, then reads the records back. Game time stands still while a full-screen ad is up, so
 * stepped seconds and cooldown seconds differ and the waits are chosen with that in mind. Two
 * tests run a second thread against the frame loop, and the last one checks only text formatting.
 */
#include "sdk/ads/ads_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/android/android_plugins.h"
#include "platform/device/system_info.h"
#include "platform/services/ad_overlay_model.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/max_sdk.h"
#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"
#include "platform/engine/time.h"
#include "sdk/ads/admob/admob_units.h"
#include "sdk/ads/applovin/applovin_units.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/monetization_preferences.h"
#include "sdk/core/thread_dispatcher.h"
#include "tests/support/engine_fixture.h"
#include "tests/sdk/ads/ad_units_fixture.h"

namespace Monetization {
namespace {

// The remote policy and connectivity, plus the AppMetrica events the ads code sends.
struct FakeLinks final : testing::PolicyLinks, IAnalyticsLink {
  // One lock covers the event list and the fixture's revenue list, so a report made off the main
  // thread cannot corrupt either vector.
  std::mutex mutex;
  std::vector<std::string> events;
  void ActivateAppMetrica() override {}
  void Initialize() override {}
  void SendAppMetricaEvent(const std::string& name, const std::string& json) override {
    std::lock_guard lock(mutex);
    events.push_back(name + " " + json);
  }
  void ReportUnhandledException(const std::exception&) override {}
};

// Installs hooks that capture this, so they must not outlive the fixture: SetUp assigns them after
// the base class is ready and TearDown empties them before the base class is torn down.
class AdsManagerTest : public testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // Above the small-device gate whatever machine runs the tests.
    tf::SystemInfo::SetSystemMemorySizeOverride(4096);
    // Shown toasts are kept in static state, and one test expects exactly one, so leftovers from
    // an earlier test would break it.
    tf::AndroidToasts::ClearShown();
    links = std::make_shared<FakeLinks>();
    MonetizationLinks::SetAnalytics(links);
    UseLinks(links);
    AdsReporting::MarkShowReward = [this] { ++rewardMarks; };
    AdsReporting::ReportAdRevenue = [this](const AdRevenueInfo& info) {
      std::lock_guard lock(links->mutex);
      revenue.push_back(info.ToString());
    };
  }
  void TearDown() override {
    AdsReporting::MarkShowReward = nullptr;
    AdsReporting::ReportAdRevenue = nullptr;
    MonetizationLinks::SetAnalytics(nullptr);
    AdsTest::TearDown();
  }
  // The service whose show call went out last for `call` ("Show", "ShowBanner").
  std::string LastShow(const std::string& call) {
    // Entries come oldest first, so the last row is the latest show. With no rows the result is an
    // empty string, which fails the comparison instead of calling back() on an empty vector.
    auto rows = tf::Journal::Entries({.call = call});
    return rows.empty() ? "" : rows.back().service;
  }
  int Count(const std::string& service, const std::string& call, const std::string& name) {
    return static_cast<int>(tf::Journal::Entries({.service = service, .call = call, .name = name}).size());
  }

  std::shared_ptr<FakeLinks> links;
  std::atomic<int> rewardMarks{0};
  std::vector<std::string> revenue;
};

// Runs the same sequence of shows twice, first with MAX filling and then with MAX empty, and
// expects one service to serve all four formats in each round.
TEST_F(AdsManagerTest, EveryFormatComesFromMaxFirstAndFromAdmobWhenMaxHasNone) {
  for (bool maxFills : {true, false}) {
    SCOPED_TRACE(maxFills ? "MAX fills" : "MAX empty");
    Restart();
    tf::Journal::Clear();
    tf::ServiceSettings::Override("/ads/max/fill", maxFills ? 1.0 : 0.0);
    // A single mediated network makes the ad source in the revenue text predictable.
    tf::ServiceSettings::Override("/ads/max/networks", std::vector<std::string>{"Meta"});
    Start();
    Step(10);  // past the first interstitial delay and the app-open cooldown
    std::string expected = maxFills ? "AppLovinMAX" : "AdMob";

    AdsManager::ShowBanner();
    Step(1.5);  // AdMob's banner loads only once asked
    EXPECT_EQ(LastShow("ShowBanner"), expected) << "banner";

    AdsManager::ShowInterstitial("level_end");
    EXPECT_EQ(LastShow("Show"), expected) << "interstitial";
    Step(6);
    AdsManager::ShowRewarded("Hint", [] {});
    EXPECT_EQ(LastShow("Show"), expected) << "rewarded";
    // With a 15 s rewarded ad, this step and the next total 26 s, of which about 11 s count as
    // game time. That is enough for the 10 s app-open wait, which a rewarded show restarts.
    Step(16);
    Step(10);
    AdsManager::ShowAppOpen();
    EXPECT_EQ(LastShow("Show"), expected) << "app-open";
    Step(5);
    ASSERT_FALSE(revenue.empty());
    // The list grows over both rounds, so the newest record is the one that belongs to this round.
    EXPECT_NE(revenue.back().find(maxFills ? "Platform : AppLovin AdSource : Meta" : "Platform : Admob AdSource : Admob_Native"),
              std::string::npos)
        << revenue.back();
  }
  // Each round sends its own event: index 0 when MAX served the first interstitial, 1 when AdMob
  // did.
  ASSERT_GE(links->events.size(), 2u);
  EXPECT_EQ(links->events[0], R"(Extras {"FirstInterstitialNetworkIndex":"0"})");
  EXPECT_EQ(links->events[1], R"(Extras {"FirstInterstitialNetworkIndex":"1"})");
}

TEST_F(AdsManagerTest, ARewardedVideoRestartsBothCooldownsWithTheRemoteDelay) {
  links->nextInterstitialDelay = 30;
  Start();
  Step(31);
  // Read before the show, because both cooldowns are measured from the frame in which the rewarded
  // ad was requested.
  double shownAt = tf::Time::time();
  AdsManager::ShowRewarded("Hint", [] {});
  Step(10.2);
  EXPECT_TRUE(std::abs(AdsManager::AppOpenTimer - (shownAt + 10)) < 0.05);
  EXPECT_FALSE(AdsManager::ReadyForNextInterstitial());
  // The count must stay at zero, which proves that the show call itself honours the cooldown and
  // not just the query above.
  AdsManager::ShowInterstitial("blocked");
  EXPECT_EQ(Count("AppLovinMAX", "Show", "max-inter"), 0);
  // In all 10.2 + 35 = 45.2 s are stepped since the show. Less the 15 s standstill, 30.2 s of game
  // time have passed, just over the remote delay of 30.
  Step(20 + 15);  // the game stands still for the rewarded ad's 15 s, and game time with it
  EXPECT_TRUE(AdsManager::ReadyForNextInterstitial()) << "30 s of game time after the rewarded show";
  AdsManager::ShowInterstitial("allowed");
  EXPECT_EQ(Count("AppLovinMAX", "Show", "max-inter"), 1);
  AdsManager::ShowInterstitial("again");
  EXPECT_EQ(Count("AppLovinMAX", "Show", "max-inter"), 1) << "the show restarted the cooldown";
}

// The two cases fix the order of the checks: offline stops the request before the reward mark is
// set, while a missing ad is noticed only after it, hence 0 marks against 1. Neither may run the
// reward callback.
TEST_F(AdsManagerTest, RewardedOfflineAndWithoutFillToastAndNeverReward) {
  struct Case {
    bool online;
    double fill;
    const char* toast;
    bool isLong;
    int marks;
  };
  for (Case c : {Case{false, 1.0, "Sorry, No Internet Connection!", true, 0}, Case{true, 0.0, "Video Ad not Available!", false, 1}}) {
    SCOPED_TRACE(c.toast);
    Restart();
    tf::AndroidToasts::ClearShown();
    rewardMarks = 0;
    tf::ServiceSettings::Override("/ads/fill", c.fill);
    links->online = c.online;
    Start();
    bool rewarded = false;
    AdsManager::ShowRewarded("Hint", [&] { rewarded = true; });
    Step(1);
    auto toasts = tf::AndroidToasts::Shown();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, c.toast);
    EXPECT_EQ(toasts[0].isLong, c.isLong);
    EXPECT_EQ(rewardMarks.load(), c.marks);
    EXPECT_FALSE(rewarded);
  }
}

TEST_F(AdsManagerTest, AppOpenWaitsForItsCooldownAndBannersComeBackAfterIt) {
  Start();
  AdsManager::ShowBanner();
  Step(10);
  // Capturing starts before the first attempt, so the count below covers both app-open calls.
  tf::DeviceLogCapture log;
  AdsManager::ShowAppOpen();
  ASSERT_EQ(Count("AppLovinMAX", "Show", "max-ao"), 1);
  Step(0.5);
  EXPECT_FALSE(AdsManager::BannerStatus) << "hidden under the app-open ad";
  AdsManager::HideBanner();  // the game changes its mind while the ad is up
  Step(5);
  EXPECT_EQ(LastShow("ShowBanner"), "AppLovinMAX") << "the snapshot taken before the ad wins";
  EXPECT_TRUE(AdsManager::BannerStatus);

  // 5.5 s after the last attempt, of which the game lived through only the 1.5 s beside the
  // ad's 4 s (and the frame that put it up).
  AdsManager::ShowAppOpen();
  // The 10 s wait less about 1.52 s of game time leaves 8.48 s.
  EXPECT_EQ(log.Count(tf::LogType::Message, "AppOpen Left: 8.48s, isReady: False"), 1);
  EXPECT_EQ(Count("AppLovinMAX", "Show", "max-ao"), 1);
}

// With no fill, loads start at about 0, 2.8, 7.6, 16.4, 33.2 and 66 s, since the back-off doubles
// from 2 s to 32 s.
TEST_F(AdsManagerTest, InterstitialRetriesBackOffAndResetAfterASuccess) {
  tf::ServiceSettings::Override("/ads/max/fill", 0.0);
  AdsManager::Initialize(config);
  // Sixty seconds end between the fifth load and the sixth, so the fill can be switched on before
  // the 32 s retry goes out.
  Step(60);
  tf::ServiceSettings::Override("/ads/max/fill", 1.0);
  Step(40);  // the 32 s retry fills
  tf::ServiceSettings::Override("/ads/max/fill", 0.0);
  AdsManager::ShowInterstitial("p");  // shown; the close loads again and fails
  Step(20);
  std::vector<double> gaps;
  auto loads = tf::Journal::Entries({.service = "AppLovinMAX", .call = "Load", .name = "max-inter"});
  for (size_t i = 1; i < loads.size(); ++i) gaps.push_back(loads[i].virtualTime - loads[i - 1].virtualTime);
  // Protects the index 6 used below. Gap 5 spans the successful load, the show and the close, so
  // it follows no back-off and is left unchecked.
  ASSERT_GE(gaps.size(), 7u);
  // Each gap is the 0.8 s load latency plus the back-off.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(gaps[i], 0.8 + std::pow(2, i + 1), 0.1) << "retry " << i + 1;
  EXPECT_NEAR(gaps[6], 0.8 + 2, 0.1) << "after the success the back-off starts at 2 s again";
}

// Unlike the interstitial, which would have started four loads in 30 s, the rewarded unit stops
// after one retry. The gap is 0.8 s of latency plus a 2 s wait.
TEST_F(AdsManagerTest, RewardedRetriesOnceUntilAnAdIsFoundReady) {
  tf::ServiceSettings::Override("/ads/max/fill", 0.0);
  AdsManager::Initialize(config);
  Step(30);
  auto loads = tf::Journal::Entries({.service = "AppLovinMAX", .call = "Load", .name = "max-rw"});
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_NEAR(loads[1].virtualTime - loads[0].virtualTime, 2.8, 0.1);
}

TEST_F(AdsManagerTest, ABannerLoadingWhileTheGameDoesNotWantOneStaysHidden) {
  AdsManager::Initialize(config);
  AdsManager::HideBanner();
  Step(3);
  auto banners = tf::AdOverlays::Banners();
  // Without this the loop would pass with no banner loaded at all; the point is that one exists
  // and is hidden.
  ASSERT_FALSE(banners.empty());
  for (const auto& b : banners) EXPECT_FALSE(b.visible);
  AdsManager::ShowBanner();
  Step(0.2);
  int visible = 0;
  for (const auto& b : tf::AdOverlays::Banners()) visible += b.visible;
  EXPECT_EQ(visible, 1);
}

// Run under ThreadSanitizer: banner callbacks arrive on the MAX thread while the game toggles.
TEST_F(AdsManagerTest, BannerCallbacksAndGameCallsKeepOneBannerChoice) {
  // Half the loads fail and both refresh and load are very short, so success and failure callbacks
  // keep arriving while the other thread toggles.
  tf::ServiceSettings::Override("/ads/max/fill", 0.5);
  tf::ServiceSettings::Override("/ads/max/refreshSeconds", 0.3);
  tf::ServiceSettings::Override("/ads/max/loadSeconds", 0.05);
  Start();
  std::atomic<bool> stop{false};
  std::thread game([&] {
    for (int i = 0; !stop; ++i) {
      if (i % 2) AdsManager::ShowBanner();
      else AdsManager::HideBanner();
    }
  });
  Step(5);
  stop = true;
  game.join();
  // The toggling thread may have ended on either call, so the outcome is fixed here, after the
  // join, when no other game call can follow.
  AdsManager::ShowBanner();
  Step(2);
  int active = 0;
  // Either network may hold the banner at this fill rate, so only the total is checked.
  for (auto& network : AdsManager::adNetworks) active += network->GetAdType<BannerAdUnit>()->IsBannerActive();
  EXPECT_EQ(active, 1);
  EXPECT_TRUE(AdsManager::BannerStatus);
}

// Run under ThreadSanitizer: clicks and app-opens shown on load move the gate from network
// threads while the main thread advances the clock.
TEST_F(AdsManagerTest, TheAppOpenGateMovesFromOtherThreadsWhileFramesRun) {
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  std::thread network([&] {
    while (!stop) {
      AdsManager::ExtendAppOpenTime();
      ++calls;
    }
    // A call made during the loop may have read an earlier frame's time. This one runs after stop
    // is set, when the clock has made its last move, so the timer can be compared to within 0.001
    // s.
    AdsManager::ExtendAppOpenTime();  // after the last frame
  });
  while (calls == 0) std::this_thread::yield();  // the frames below overlap the calls
  Step(1);
  stop = true;
  network.join();
  EXPECT_NEAR(AdsManager::AppOpenTimer, tf::Time::time() + AdsManager::NextAppOpenDelay, 0.001)
      << "another thread reads the current frame's time";
}

TEST(AdRevenueInfoTest, PrintsEveryFieldInOrderWithThePlatformsNumberText) {
  struct Case {
    double revenue;
    const char* text;
  };
  // The three values cover plain decimals, exponent form and single precision: 1234567 micros
  // become the 32-bit float nearest to 1.234567, whose extra digits show once it is printed as a
  // double.
  for (Case c : {Case{0.0025, "0.0025"}, Case{0.00001, "1E-05"}, Case{MicrosToRevenue(1234567), "1.2345670461654663"}}) {
    AdRevenueInfo info(AdFormat::Banner, "Admob", "Admob_Native", "unit-1", "USD", c.revenue, "none");
    EXPECT_EQ(info.ToString(), std::string("AdFormat : Banner Platform : Admob AdSource : Admob_Native AdUnitName : unit-1 "
                                           "Currency : USD Revenue : ") +
                                   c.text + " AdPlacement : none");
  }
}

}  // namespace
}  // namespace Monetization
