/*
 * Takes ads of several formats through MaxSdk, from request to load or failure, then overlay, paid
 * impression and close. Tests set the ad settings, call Start, attach handlers with Record, and
 * move time on with RunFor and Frames, since loads and overlays finish only as time passes.
 * Results are checked through the recorded events, the overlay model and the journal. MaxSdk, its
 * callbacks and the settings are process-wide, so a test that repeats a scenario calls
 * MaxSdk::Reset and records again.
 */
#include "platform/services/max_sdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/ad_overlay_model.h"
#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class MaxSdkTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ServiceSettings::Reset();
    // A fixed seed makes fills and revenues repeat from run to run; a test that needs a certain
    // outcome also overrides the fill rate.
    ServiceSettings::Override("/ads/seed", 7);
    Journal::Clear();
  }
  void TearDown() override {
    ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  void Start() {
    MaxSdk::InitializeSdk();
    // Initialization is not immediate; it has to complete within these 0.6 s.
    RunFor(0.6);
    ASSERT_TRUE(MaxSdk::IsInitialized());
  }
  // Records the notifications of one format as "Event:id" lines, with the thread they came on.
  void Record(MaxFormatEvents& events) {
    // Each handler keeps its own copy of note, because the handlers outlive this call. Both
    // vectors grow under one lock, so onMain[k] tells the thread of seen[k].
    auto note = [this](std::string what) {
      std::lock_guard lock(mutex);
      seen.push_back(std::move(what));
      onMain.push_back(std::this_thread::get_id() == mainThread);
    };
    events.OnAdLoadedEvent.Add([note](std::string id, MaxAdInfo) { note("Loaded:" + id); });
    events.OnAdLoadFailedEvent.Add([note, this](std::string id, MaxErrorInfo e) {
      lastError = e.code;
      note("LoadFailed:" + id);
    });
    events.OnAdDisplayedEvent.Add([note](std::string id, MaxAdInfo) { note("Displayed:" + id); });
    events.OnAdDisplayFailedEvent.Add([note](std::string id, MaxErrorInfo, MaxAdInfo) { note("DisplayFailed:" + id); });
    events.OnAdHiddenEvent.Add([note](std::string id, MaxAdInfo) { note("Hidden:" + id); });
    events.OnAdRevenuePaidEvent.Add([note, this](std::string id, MaxAdInfo info) {
      paid.push_back(info);
      note("Paid:" + id);
    });
    events.OnAdReceivedRewardEvent.Add([note](std::string id, MaxReward, MaxAdInfo) { note("Reward:" + id); });
  }
  // Returns a copy, so the caller can inspect it without holding the lock.
  std::vector<std::string> Seen() {
    std::lock_guard lock(mutex);
    return seen;
  }

  // Taken when the fixture is built, on the thread that runs the test and so drives the frames.
  std::thread::id mainThread = std::this_thread::get_id();
  std::mutex mutex;
  std::vector<std::string> seen;
  std::vector<bool> onMain;
  std::vector<MaxAdInfo> paid;
  std::atomic<int> lastError{0};
};

TEST_F(MaxSdkTest, InterstitialLoadsAfterLatencyShowsAnOverlayAndClosesWithAPaidImpression) {
  ServiceSettings::Override("/ads/fill", 1.0);
  ServiceSettings::Override("/ads/max/revenueMin", 0.01);
  ServiceSettings::Override("/ads/max/revenueMax", 0.02);
  Start();
  Record(MaxSdkCallbacks::Interstitial);
  MaxSdk::LoadInterstitial("inter");
  // 0.7 s falls short of the latency and the further 0.2 s makes 0.9, just past it.
  RunFor(0.7);
  EXPECT_FALSE(MaxSdk::IsInterstitialReady("inter")) << "the load latency is 0.8 s";
  RunFor(0.2);
  ASSERT_TRUE(MaxSdk::IsInterstitialReady("inter"));

  MaxSdk::ShowInterstitial("inter", "level_end");
  EXPECT_FALSE(MaxSdk::IsInterstitialReady("inter")) << "an ad is shown once";
  Frames(2);
  auto overlay = AdOverlays::FullScreen();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->kind, AdOverlayKind::Interstitial);
  RunFor(5.1);  // the headless interstitial closes after 5 s
  EXPECT_FALSE(AdOverlays::FullScreen());
  Frames(1);

  EXPECT_EQ(Seen(), (std::vector<std::string>{"Loaded:inter", "Displayed:inter", "Paid:inter", "Hidden:inter"}));
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].placement, "level_end");
  EXPECT_GE(paid[0].revenue, 0.01);
  EXPECT_LE(paid[0].revenue, 0.02);
  std::vector<std::string> calls;
  // Filtering by the ad's name leaves out the service's other rows, so the list is the life of
  // this one ad.
  for (const auto& e : Journal::Entries({.service = "AppLovinMAX", .name = "inter"})) calls.push_back(e.call);
  EXPECT_EQ(calls, (std::vector<std::string>{"Load", "Loaded", "Show", "PaidImpression", "Close"}));
}

TEST_F(MaxSdkTest, RequestsArePersonalisedOnlyWithConsentAndWithoutDoNotSell) {
  struct Case {
    bool consent, doNotSell, personalized;
  };
  Start();
  // Consent alone turns personalisation on, and do-not-sell overrides it even when consent is
  // given.
  for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.consent) + std::to_string(c.doNotSell));
    // Keeps earlier requests out of the journal, so exactly one Load row belongs to this case.
    Journal::Clear();
    MaxSdk::SetHasUserConsent(c.consent);
    MaxSdk::SetDoNotSell(c.doNotSell);
    EXPECT_EQ(MaxSdk::HasUserConsent(), c.consent);
    EXPECT_EQ(MaxSdk::IsDoNotSell(), c.doNotSell);
    MaxSdk::LoadRewardedAd("rw");
    auto loads = Journal::Entries({.service = "AppLovinMAX", .call = "Load"});
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].payload["personalized"], c.personalized);
    RunFor(1.0);  // let the request finish before the next case asks again
  }
}

TEST_F(MaxSdkTest, LoadFailuresCarryTheirCodes) {
  struct Case {
    const char* what;
    bool start;
    bool offline;
    double fill;
    int code;
  };
  for (const Case& c : {Case{"no fill", true, false, 0.0, MaxErrorCode::NoFill},
                        Case{"offline", true, true, 1.0, MaxErrorCode::NoNetwork},
                        Case{"before start", false, false, 1.0, MaxErrorCode::NotInitialized}}) {
    SCOPED_TRACE(c.what);
    // Returns the SDK to its uninitialized state, which the last case needs after two cases that
    // started it. It also has to drop the old handlers, or a later pass would see LoadFailed:rw
    // more than once.
    MaxSdk::Reset();
    ServiceSettings::Override("/ads/fill", c.fill);
    ServiceSettings::Override("/network/offline", c.offline);
    if (c.start) Start();
    Record(MaxSdkCallbacks::Rewarded);
    seen.clear();
    MaxSdk::LoadRewardedAd("rw");
    // Longer than the 0.8 s load latency, so the answer has arrived, whether it is a failure or a
    // fill.
    RunFor(1.0);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"LoadFailed:rw"}));
    EXPECT_EQ(lastError.load(), c.code);
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady("rw"));
  }
}

TEST_F(MaxSdkTest, RewardIsGrantedOnlyWhenWatchedToTheEnd) {
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched" : "skipped");
    MaxSdk::Reset();
    ServiceSettings::Override("/ads/fill", 1.0);
    ServiceSettings::Override("/ads/overlay/rewardedWatch", watch);
    Start();
    Record(MaxSdkCallbacks::Rewarded);
    seen.clear();
    MaxSdk::LoadRewardedAd("rw");
    RunFor(1.0);
    MaxSdk::ShowRewardedAd("rw", "Hint");
    // Long enough for the rewarded overlay to finish and close in both modes.
    RunFor(16);
    auto events = Seen();
    bool rewarded = std::find(events.begin(), events.end(), "Reward:rw") != events.end();
    EXPECT_EQ(rewarded, watch);
    EXPECT_EQ(events.back(), "Hidden:rw") << "the reward comes before the close";
  }
}

TEST_F(MaxSdkTest, NotificationsMoveToTheServiceThreadWhenTold) {
  ServiceSettings::Override("/ads/fill", 1.0);
  Start();
  Record(MaxSdkCallbacks::AppOpen);
  MaxSdk::LoadAppOpenAd("ao");
  RunFor(1.0);
  // Switched between two loads with the same handlers attached, so the first notification is
  // expected on the main thread and the second off it.
  MaxSdk::SetInvokeEventsOnMainThread(false);
  MaxSdk::LoadAppOpenAd("ao2");
  RunFor(1.0);
  ASSERT_EQ(onMain.size(), 2u);
  EXPECT_TRUE(onMain[0]);
  EXPECT_FALSE(onMain[1]);
}

TEST_F(MaxSdkTest, BannerShowsWhenLoadedAndRefreshesIntoNewImpressionsOnlyWhileVisible) {
  ServiceSettings::Override("/ads/fill", 1.0);
  ServiceSettings::Override("/ads/max/refreshSeconds", 5.0);
  Start();
  Record(MaxSdkCallbacks::Banner);
  MaxSdk::CreateBanner("bn", MaxBannerPosition::TopCenter);
  MaxSdk::SetBannerWidth("bn", 320);
  MaxSdk::SetBannerExtraParameter("bn", "adaptive_banner", "true");
  MaxSdk::StartBannerAutoRefresh("bn");
  // The load finishes within this second, yet the banner stays hidden and unpaid.
  RunFor(1.0);
  ASSERT_EQ(AdOverlays::Banners().size(), 1u);
  EXPECT_FALSE(AdOverlays::Banners()[0].visible) << "a created banner waits for ShowBanner";
  EXPECT_TRUE(paid.empty()) << "an unseen banner earns nothing";

  MaxSdk::ShowBanner("bn");
  Frames(2);
  EXPECT_TRUE(AdOverlays::Banners()[0].visible);
  EXPECT_EQ(AdOverlays::Banners()[0].anchor, AdOverlayAnchor::TopCenter);
  EXPECT_EQ(paid.size(), 1u);
  // Two rounds take 11.6 s and a third would end at 17.4 s, so paid grows from 1 to 3.
  RunFor(12);  // two refreshes of 5 s + 0.8 s load
  EXPECT_EQ(paid.size(), 3u);

  MaxSdk::HideBanner("bn");
  // The same 12 s that brought two impressions while visible must bring none now.
  RunFor(12);
  EXPECT_EQ(paid.size(), 3u) << "refresh pauses while hidden";
  EXPECT_FALSE(AdOverlays::Banners()[0].visible);
  EXPECT_EQ(MaxSdk::BannerWidth("bn"), 320);
  EXPECT_EQ(MaxSdk::BannerExtraParameters("bn").at("adaptive_banner"), "true");

  MaxSdk::DestroyBanner("bn");
  EXPECT_TRUE(AdOverlays::Banners().empty());
}

TEST_F(MaxSdkTest, TheSameSeedRepeatsTheSameAuctions) {
  // Plays eight load-and-show rounds from a clean SDK and describes each as "nofill" or
  // network@revenue, so two runs can be compared as plain lists.
  auto run = [this](std::uint64_t seed) {
    MaxSdk::Reset();
    paid.clear();
    ServiceSettings::Override("/ads/seed", seed);
    ServiceSettings::Override("/ads/fill", 0.5);
    Start();
    Record(MaxSdkCallbacks::Interstitial);
    std::vector<std::string> outcome;
    for (int i = 0; i < 8; ++i) {
      MaxSdk::LoadInterstitial("inter");
      RunFor(1.0);
      if (MaxSdk::IsInterstitialReady("inter")) {
        MaxSdk::ShowInterstitial("inter", "p");
        // Outlasts the 5 s interstitial, so it has closed before the next round loads.
        RunFor(5.2);
        outcome.push_back(paid.back().networkName + "@" + std::to_string(paid.back().revenue));
      } else {
        outcome.push_back("nofill");
      }
    }
    return outcome;
  };
  auto first = run(42);
  EXPECT_EQ(run(42), first);
  EXPECT_NE(run(43), first);
  // Together with the next check, this proves the sequence mixes fills and misses, so the
  // comparisons above cover both outcomes.
  EXPECT_NE(std::count(first.begin(), first.end(), "nofill"), 0) << "fill 0.5 over 8 loads";
  EXPECT_NE(std::count(first.begin(), first.end(), "nofill"), 8);
}

}  // namespace
}  // namespace tf
