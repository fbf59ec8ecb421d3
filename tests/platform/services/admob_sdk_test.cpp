#include "platform/services/admob_sdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/ad_overlay_model.h"
#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class AdmobSdkTest : public testing::EngineTest {
 protected:
  // A fixed seed makes the random draws repeatable, and a fill of 1.0 makes loads succeed unless a
  // test says otherwise.
  void SetUp() override {
    EngineTest::SetUp();
    ServiceSettings::Reset();
    ServiceSettings::Override("/ads/seed", 3);
    ServiceSettings::Override("/ads/fill", 1.0);
    Journal::Clear();
  }
  void TearDown() override {
    ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  // Initialisation finishes asynchronously, within the 0.8 s run here. The assertion ends only
  // this helper when it fails, not the test that called it.
  void Start() {
    bool done = false;
    AdmobMobileAds::Initialize([&](const AdmobInitStatus&) { done = true; });
    RunFor(0.8);
    ASSERT_TRUE(done);
  }
  // Turns the asynchronous load into a plain call by running 1.1 s of engine time. The callback
  // writes to locals by reference, so it has to arrive in that time. A failed load returns null
  // and, if the caller passed a place for it, the error.
  template <class Ad>
  std::shared_ptr<Ad> LoadOne(const std::string& id, std::optional<AdmobAdError>* error = nullptr) {
    std::shared_ptr<Ad> ad;
    Ad::Load(id, {}, [&](std::shared_ptr<Ad> loaded, std::optional<AdmobAdError> e) {
      ad = loaded;
      if (error) *error = e;
    });
    RunFor(1.1);
    return ad;
  }
};

TEST_F(AdmobSdkTest, InterstitialIsLoadedShownOnceAndPaysInMicros) {
  // A micro is a millionth of the currency unit, so the payment must lie between 0.001 and 0.002.
  ServiceSettings::Override("/ads/admob/microsMin", 1000);
  ServiceSettings::Override("/ads/admob/microsMax", 2000);
  Start();
  auto ad = LoadOne<AdmobInterstitialAd>("inter");
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->CanShowAd());
  std::vector<std::string> events;
  std::int64_t micros = 0;
  ad->OnAdFullScreenContentOpened.Add([&] { events.push_back("opened"); });
  ad->OnAdPaid.Add([&](AdmobAdValue v) {
    events.push_back("paid");
    micros = v.valueMicros;
  });
  ad->OnAdFullScreenContentClosed.Add([&] { events.push_back("closed"); });
  ad->OnAdFullScreenContentFailed.Add([&](AdmobAdError) { events.push_back("failed"); });

  ad->Show();
  // The ad counts as used from the call to Show, before any frame has run.
  EXPECT_FALSE(ad->CanShowAd());
  // Long enough for the ad to close by itself. The payment is reported while the ad is open, so it
  // comes between the other two events.
  RunFor(5.2);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid", "closed"}));
  EXPECT_GE(micros, 1000);
  EXPECT_LE(micros, 2000);

  ad->Show();  // a used ad fails to show
  Frames(2);
  EXPECT_EQ(events.back(), "failed");
}

TEST_F(AdmobSdkTest, LoadsEndWithAnErrorWhenOfflineOrUnfilled) {
  struct Case {
    const char* what;
    bool offline;
    double fill;
    int code;
  };
  // Initialised while the network is still on, so the cases below exercise only the loads.
  Start();
  // Each case has one cause: offline keeps a fill of 1.0, and no fill stays online. The fill set
  // here is AdMob's own key, which wins over the general "/ads/fill" of 1.0 from SetUp.
  for (const Case& c : {Case{"offline", true, 1.0, AdmobErrorCode::NetworkError}, Case{"no fill", false, 0.0, AdmobErrorCode::NoFill}}) {
    SCOPED_TRACE(c.what);
    ServiceSettings::Override("/network/offline", c.offline);
    ServiceSettings::Override("/ads/admob/fill", c.fill);
    std::optional<AdmobAdError> error;
    auto ad = LoadOne<AdmobRewardedAd>("rw", &error);
    EXPECT_FALSE(ad);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, c.code);
    EXPECT_FALSE(error->GetMessage().empty());
  }
}

TEST_F(AdmobSdkTest, RewardedCallsBackOnTheServiceThreadOnlyWhenWatched) {
  Start();
  // Callbacks now come from the service's thread, so the results they write below are atomics.
  AdmobMobileAds::RaiseAdEventsOnMainThread(false);
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched" : "skipped");
    // Decides whether the ad is watched to the end or skipped when nobody is there to press
    // anything.
    ServiceSettings::Override("/ads/overlay/rewardedWatch", watch);
    auto ad = LoadOne<AdmobRewardedAd>("rw");
    ASSERT_TRUE(ad);
    std::atomic<int> rewards{0};
    // Starts as true so that the check for a callback off the main thread cannot pass unless the
    // reward callback ran.
    std::atomic<bool> rewardOnMain{true}, closed{false};
    auto main = std::this_thread::get_id();
    ad->OnAdFullScreenContentClosed.Add([&] { closed = true; });
    ad->Show([&](const AdmobReward&) {
      ++rewards;
      rewardOnMain = std::this_thread::get_id() == main;
    });
    RunFor(16);
    EXPECT_TRUE(closed.load());
    EXPECT_EQ(rewards.load(), watch ? 1 : 0);
    if (watch) {
      EXPECT_FALSE(rewardOnMain.load());
    }
  }
}

TEST_F(AdmobSdkTest, AppOpenFailsToShowOverAnotherFullScreenAd) {
  Start();
  auto inter = LoadOne<AdmobInterstitialAd>("inter");
  auto appOpen = LoadOne<AdmobAppOpenAd>("ao");
  ASSERT_TRUE(inter && appOpen);
  int failedCode = -1;
  appOpen->OnAdFullScreenContentFailed.Add([&](AdmobAdError e) { failedCode = e.code; });
  // The first Show takes the only full-screen slot. The second ad learns of its refusal through
  // its failure event, for which two frames are run.
  inter->Show();
  appOpen->Show();
  Frames(2);
  EXPECT_EQ(failedCode, AdmobErrorCode::AnotherAdShowing);
  EXPECT_EQ(AdOverlays::FullScreen()->kind, AdOverlayKind::Interstitial);
}

TEST_F(AdmobSdkTest, BannerViewShowsOnLoadPaysPerImpressionAndStopsWhenDestroyed) {
  ServiceSettings::Override("/ads/admob/refreshSeconds", 10.0);
  Start();
  auto view = AdmobBannerView::Create("bn", AdmobAdSize::AnchoredAdaptive(AdmobAdSize::FullWidth), AdmobAdPosition::Bottom);
  int loaded = 0, paid = 0;
  view->OnBannerAdLoaded.Add([&] { ++loaded; });
  view->OnAdPaid.Add([&](AdmobAdValue) { ++paid; });
  // The first braces hold the request's extras, which must reach the journal row of the load.
  view->LoadAd({{{"npa", "1"}}, {}});
  RunFor(1.1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(paid, 1);
  ASSERT_EQ(AdOverlays::Banners().size(), 1u);
  EXPECT_TRUE(AdOverlays::Banners()[0].visible);
  EXPECT_EQ(AdOverlays::Banners()[0].anchor, AdOverlayAnchor::BottomCenter);
  EXPECT_TRUE(view->size().adaptive);
  EXPECT_EQ(Journal::Entries({.service = "AdMob", .call = "Load"})[0].payload["extras"]["npa"], "1");

  // Covers the 10 s refresh interval plus about a second for the new creative to load.
  RunFor(11.2);
  EXPECT_EQ(paid, 2) << "a visible view refreshes into a new impression";
  view->Hide();
  RunFor(11.2);
  EXPECT_EQ(paid, 2);
  EXPECT_FALSE(AdOverlays::Banners()[0].visible);

  view->Show();
  // Destroyed while this load is still under way. The count stays at 2, one for the first load and
  // one for the refresh, because the late result is dropped.
  view->LoadAd({});
  view->Destroy();
  RunFor(1.2);
  EXPECT_EQ(loaded, 2) << "a destroyed view reports nothing";
  EXPECT_TRUE(AdOverlays::Banners().empty());
}

TEST_F(AdmobSdkTest, ABannerLoadedHiddenPaysWhenFirstShownAndKeepsRefreshingAfterAHiddenSpell) {
  ServiceSettings::Override("/ads/admob/refreshSeconds", 10.0);
  Start();
  auto view = AdmobBannerView::Create("bn", AdmobAdSize::Banner(), AdmobAdPosition::Top);
  int loaded = 0, paid = 0;
  view->OnBannerAdLoaded.Add([&] { ++loaded; });
  view->OnAdPaid.Add([&](AdmobAdValue) { ++paid; });
  // Hidden before loading: the creative still arrives, but its impression is held back until the
  // first Show.
  view->Hide();
  view->LoadAd({});
  RunFor(1.1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(paid, 0) << "nobody has seen it yet";
  EXPECT_FALSE(AdOverlays::Banners()[0].visible);
  view->Show();
  view->Hide();
  view->Show();
  RunFor(0.1);
  EXPECT_EQ(paid, 1) << "one impression for the creative, however often it is shown";
  EXPECT_TRUE(AdOverlays::Banners()[0].visible);

  view->Hide();
  RunFor(25);  // two refresh ticks pass while hidden: nothing is fetched
  EXPECT_EQ(loaded, 1);
  view->Show();
  // A little longer than the 10 s schedule, so one tick falls inside it while the view is visible.
  // That tick loads the second creative, which pays at once because it is on screen.
  RunFor(10.2);
  EXPECT_EQ(loaded, 2) << "the schedule survived the hidden spell";
  EXPECT_EQ(paid, 2);
  RunFor(11.2);
  EXPECT_EQ(loaded, 3);
  EXPECT_EQ(paid, 3);
}

TEST_F(AdmobSdkTest, CollapsibleBannerExpandsThenCollapses) {
  Start();
  auto view = AdmobBannerView::Create("cb", AdmobAdSize::Banner(), AdmobAdPosition::Top);
  std::vector<std::string> events;
  view->OnAdFullScreenContentOpened.Add([&] { events.push_back("expanded"); });
  view->OnAdFullScreenContentClosed.Add([&] { events.push_back("collapsed"); });
  // The "collapsible" extra is what makes the view expand; the size and position are those of an
  // ordinary banner.
  view->LoadAd({{{"collapsible", "top"}}, {}});
  RunFor(1.1);
  EXPECT_TRUE(view->IsCollapsible());
  EXPECT_EQ(events, (std::vector<std::string>{"expanded"}));
  // The expanded state ends by itself after a few seconds, without a call from the test. Both
  // changes are reported through the full-screen content events.
  RunFor(3.1);
  EXPECT_EQ(events, (std::vector<std::string>{"expanded", "collapsed"}));
}

}  // namespace
}  // namespace tf
