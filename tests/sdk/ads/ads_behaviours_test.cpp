// The scene behaviours around the ads manager, the medium rectangle paths and the small-device
// gate on MAX, driven through the networks' stand-ins with fixed seeds.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/android/android_plugins.h"
#include "platform/device/system_info.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/services/ad_overlay_model.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/journal.h"
#include "platform/services/max_sdk.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/ads/avoid_app_open.h"
#include "sdk/ads/banner_remove_ads.h"
#include "sdk/ads/rewarded_ad_adapter.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/monetization_preferences.h"
#include "sdk/core/thread_dispatcher.h"
#include "tests/support/engine_fixture.h"
#include "tests/sdk/ads/ad_units_fixture.h"

namespace Monetization {
namespace {

class AdsBehavioursTest : public testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The flag is static and outlives a test. Left false by an earlier one, it would make new
    // guards switch themselves off at once.
    AvoidAppOpen::flag = true;
    // The tests keep this pointer so that they can change the policy after it has been installed.
    links = std::make_shared<testing::PolicyLinks>();
    UseLinks(links);
  }
  void TearDown() override {
    AvoidAppOpen::flag = true;
    tf::SystemInfo::SetSystemMemorySizeOverride(-1);
    AdsTest::TearDown();
  }
  // Each run starts from an empty journal.
  void Restart() {
    // The base reset leaves the service settings alone, so overrides made before a loop still hold
    // in its later runs.
    AdsTest::Restart();
    tf::Journal::Clear();
  }
  int Count(const std::string& service, const std::string& call, const std::string& name = "") {
    return static_cast<int>(tf::Journal::Entries({.service = service, .call = call, .name = name}).size());
  }
  // Visibility of the strips of one kind, in the order the stand-ins added them.
  static std::vector<bool> Visible(tf::AdOverlayKind kind) {
    // An empty result means no strip of that kind exists, which the tests distinguish from
    // {false}, a strip that is there but hidden.
    std::vector<bool> out;
    for (const auto& strip : tf::AdOverlays::Banners())
      if (strip.kind == kind) out.push_back(strip.visible);
    return out;
  }
  static void Touch(tf::PointerPhase phase) { tf::Input::Feed({phase, {100, 100}}); }

  std::shared_ptr<testing::PolicyLinks> links;
};

// ---- BannerRemoveAds ----

// The background sits behind a banner: wished for with no banner on screen it stays hidden (a
// dark strip with nothing in it), and it follows the banner as it comes and goes.
TEST_F(AdsBehavioursTest, BannerBackgroundShowsWhileTheGameWantsABannerAndOneIsUp) {
  auto* background = tf::GameObject::Create("banner_bg");
  background->SetActive(false);
  auto* holder = tf::GameObject::Create("banner_holder");
  auto* behaviour = holder->AddComponent<BannerRemoveAds>();
  behaviour->bannerObject = background;
  // Lets the behaviour start listening before the first wish is sent.
  Frames(1);

  tf::DeviceLogCapture log;
  MonetizationServices::Ads::ShowBanner();  // no network started: no banner can be up
  Frames(1);
  EXPECT_FALSE(background->activeSelf());
  // The wish did arrive, so the background is hidden for want of a banner and not because the
  // event was missed.
  EXPECT_EQ(log.Count(tf::LogType::Message, "Banner bg set to True"), 1);

  Start();
  MonetizationServices::Ads::ShowBanner();
  Step(3);  // the banner loads and shows
  EXPECT_TRUE(background->activeSelf());
  MonetizationServices::Ads::HideBanner();
  Frames(1);
  EXPECT_FALSE(background->activeSelf());

  holder->SetActive(false);  // unsubscribed while inactive
  // The ads manager gets this wish but the inactive behaviour does not, so the behaviour still
  // holds the "hide" from before.
  MonetizationServices::Ads::ShowBanner();
  holder->SetActive(true);
  Step(1);
  EXPECT_FALSE(background->activeSelf()) << "the wish came while it was not listening";
  MonetizationServices::Ads::ShowBanner();
  Step(1);
  EXPECT_TRUE(background->activeSelf());
  // Of the four ShowBanner calls, the one made while the holder was inactive is not logged, which
  // leaves 3. A second subscription left by re-enabling would log the last call twice and give 4.
  EXPECT_EQ(log.Count(tf::LogType::Message, "Banner bg set to True"), 3) << "one handler after re-enabling";

  // The banner going and coming back on the ads manager's side, with no word from the game.
  AdsManager::HideAllBanners();  // as for an app-open ad
  // The game's wish is unchanged here, so the background can only be following the banner's real
  // state.
  Step(1);
  EXPECT_FALSE(background->activeSelf()) << "the banner went";
  AdsManager::ResumeAllBanners();
  Step(1);
  EXPECT_TRUE(background->activeSelf()) << "the banner is back";
  holder->SetActive(false);
  AdsManager::HideAllBanners();
  Step(1);
  holder->SetActive(true);
  Frames(1);
  EXPECT_FALSE(background->activeSelf()) << "a change made while it was disabled is caught up";
}

// The background is put right on the first frame it is known, whatever it was authored as, even
// when it is assigned only after the behaviour was enabled.
TEST_F(AdsBehavioursTest, BannerBackgroundAssignedLateIsPutRightOnTheNextFrame) {
  auto* background = tf::GameObject::Create("banner_bg");
  auto* holder = tf::GameObject::Create("banner_holder");
  auto* behaviour = holder->AddComponent<BannerRemoveAds>();
  Frames(2);
  // Confirms that nothing touched the object before it was assigned, so the change below is the
  // behaviour's doing.
  ASSERT_TRUE(background->activeSelf());
  behaviour->bannerObject = background;
  Frames(1);
  EXPECT_FALSE(background->activeSelf()) << "no banner is wanted";
}

TEST_F(AdsBehavioursTest, BannerBackgroundWithoutItsObjectLogsAndCarriesOn) {
  auto* holder = tf::GameObject::Create("banner_holder");
  holder->AddComponent<BannerRemoveAds>();
  Frames(1);
  tf::DeviceLogCapture log;
  EXPECT_NO_THROW(MonetizationServices::Ads::ShowBanner());
  // No frame runs between the call and this check, so the handler must have run inside ShowBanner
  // itself.
  EXPECT_EQ(log.Count(tf::LogType::Message, "Banner bg set to True"), 1);
  EXPECT_GE(log.Count(tf::LogType::Error, "bannerObject"), 1);
  // The missing object must not keep the wish from reaching the ads manager.
  EXPECT_TRUE(AdsManager::BannerStatus);
}

// ---- AvoidAppOpen ----

TEST_F(AdsBehavioursTest, AppOpenGuardDisarmsOnlyOnATouchAfterItsFirstSecond) {
  struct Case {
    const char* name;
    int pressFrame, releaseFrame;  // frames since the object was made; -1: never
    bool armedAfter;
  };
  // At 60 frames a second the mark is near frame 60. A tap over frames 10 to 20 is finished by
  // then and does not count, while a finger down since frame 10 is still there when the second is
  // up and disarms the guard.
  for (Case c : {Case{"no touch", -1, -1, true}, Case{"tap in the first second", 10, 20, true},
                 Case{"held across the mark", 10, -1, false}, Case{"tap after the mark", 80, 82, false}}) {
    SCOPED_TRACE(c.name);
    // Without this, a case that disarmed the guard would make the next one start disarmed.
    AvoidAppOpen::flag = true;
    tf::Input::Reset();
    auto* guard = tf::GameObject::Create("guard");
    guard->AddComponent<AvoidAppOpen>();
    for (int frame = 0; frame < 120; ++frame) {
      // The touch is fed before the frame runs, so that same frame sees it.
      if (frame == c.pressFrame) Touch(tf::PointerPhase::Down);
      if (frame == c.releaseFrame) Touch(tf::PointerPhase::Up);
      Frames(1);
      // By now 56 frames have run, about 0.93 s. For the held finger this shows that a touch
      // already down has to wait for the mark.
      if (frame == 55) {
        EXPECT_TRUE(AvoidAppOpen::flag) << "still inside the first second";
      }
    }
    EXPECT_EQ(AvoidAppOpen::flag, c.armedAfter);
    // A disarmed guard also deactivates its own object, so both states are expected to agree.
    EXPECT_EQ(guard->activeSelf(), c.armedAfter);
    // Lifts the finger of the held case, which the loop never released.
    if (c.releaseFrame < 0 && c.pressFrame >= 0) Touch(tf::PointerPhase::Up);
    Frames(1);
    tf::Destroy(guard);
    Frames(1);
  }
}

TEST_F(AdsBehavioursTest, AppOpenGuardCountsUnscaledTimeAndLaterInstancesStartDisarmed) {
  tf::Time::SetTimeScale(0);  // a paused game still disarms the guard
  auto* first = tf::GameObject::Create("guard");
  first->AddComponent<AvoidAppOpen>();
  Touch(tf::PointerPhase::Down);
  // Seventy frames are about 1.17 s of unscaled time. Scaled time would stand still at 0 and the
  // guard would stay armed.
  Frames(70);
  tf::Time::SetTimeScale(1);
  EXPECT_FALSE(AvoidAppOpen::flag);
  EXPECT_FALSE(first->activeSelf());

  auto* later = tf::GameObject::Create("guard2");
  later->AddComponent<AvoidAppOpen>();
  // The finger is still down, but one frame is far short of a second, so this guard can only be
  // off because the flag was already false.
  Frames(1);
  EXPECT_FALSE(later->activeSelf());
  Touch(tf::PointerPhase::Up);
}

TEST_F(AdsBehavioursTest, ATouchBeforeTheAppOpenLoadsCancelsItsShowOnLoad) {
  // Both networks' app-open ads arrive after the guard's first second.
  tf::ServiceSettings::Override("/ads/max/loadSeconds", 2.5);
  tf::ServiceSettings::Override("/ads/admob/loadSeconds", 2.5);
  config.ShowAppopenOnLoad = true;
  for (bool touched : {false, true}) {
    SCOPED_TRACE(touched ? "touched" : "untouched");
    Restart();
    AvoidAppOpen::flag = true;
    tf::Input::Reset();
    auto* guard = tf::GameObject::Create("guard");
    guard->AddComponent<AvoidAppOpen>();
    // Initialize is called directly because Start would run 2.5 s first, and the touch has to be
    // down before the guard's second is up.
    AdsManager::Initialize(config);
    if (touched) Touch(tf::PointerPhase::Down);
    Step(5);
    // Both networks load an app-open ad, but one show in total is expected, whichever network
    // provides it.
    int shows = Count("AppLovinMAX", "Show", "max-ao") + Count("AdMob", "Show", "adm-ao");
    EXPECT_EQ(shows, touched ? 0 : 1);
    if (touched) Touch(tf::PointerPhase::Up);
    Step(6);  // let a shown app-open close before the next case
    tf::Destroy(guard);
  }
}

// ---- RewardedAdAdapter ----

TEST_F(AdsBehavioursTest, RewardButtonFiresItsNotificationOnlyWhenTheVideoIsWatched) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "skipped");
    Restart();
    tf::ServiceSettings::Override("/ads/overlay/rewardedWatch", watched);
    Start();
    auto* target = tf::GameObject::Create("reward_target");
    auto* button = tf::GameObject::Create("reward_button")->AddComponent<RewardedAdAdapter>();
    button->PlacementName = "DoubleCoins";
    // The listener names its target, type, method and argument, so the reward becomes visible as
    // the target turning inactive.
    button->OnRewardComplete.AddListener({target, "GameObject", "SetActive", {false}});

    button->CallRewardedAd();
    // Read with no frame in between, so the show must be recorded during the call itself.
    auto shows = tf::Journal::Entries({.service = "AppLovinMAX", .call = "Show", .name = "max-rw"});
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].payload["placement"], "DoubleCoins");
    Step(20);
    EXPECT_FALSE(tf::AdOverlays::FullScreen().has_value());
    EXPECT_EQ(target->activeSelf(), !watched) << "the notification deactivates the target";
    tf::Destroy(target);
    tf::Destroy(&button->gameObject());
    Frames(1);
  }
}

TEST_F(AdsBehavioursTest, ARewardEarnedAfterTheButtonIsGoneIsDropped) {
  Start();
  auto* target = tf::GameObject::Create("reward_target");
  auto* buttonObject = tf::GameObject::Create("reward_button");
  auto* button = buttonObject->AddComponent<RewardedAdAdapter>();
  button->OnRewardComplete.AddListener({target, "GameObject", "SetActive", {false}});
  button->CallRewardedAd();
  // The button goes while the video is still running, so the reward arrives with nobody left to
  // receive it.
  tf::Destroy(buttonObject);
  Step(20);
  // Without this check the target could also have stayed active because no reward was ever given.
  EXPECT_EQ(Count("AppLovinMAX", "Reward", "max-rw"), 1) << "the reward was granted";
  EXPECT_TRUE(target->activeSelf());
}

// ---- medium rectangle ----

TEST_F(AdsBehavioursTest, AnMRecLoadedUnwantedStaysHiddenAndShowsBesideTheBanner) {
  Start();
  ASSERT_EQ(Visible(tf::AdOverlayKind::MRec), std::vector<bool>{false}) << "created at start, hidden";
  AdsManager::ShowBanner();
  AdsManager::ShowMRec();
  Step(0.2);
  EXPECT_TRUE(AdsManager::MRecStatus);
  EXPECT_EQ(Visible(tf::AdOverlayKind::MRec), std::vector<bool>{true});
  int banners = 0;
  // Adds up the visible strips of both networks; exactly one may be up, however many were created.
  for (bool v : Visible(tf::AdOverlayKind::Banner)) banners += v;
  EXPECT_EQ(banners, 1) << "showing the MRec hides no banner";

  AdsManager::HideMRec();
  Step(0.2);
  EXPECT_FALSE(AdsManager::MRecStatus);
  EXPECT_EQ(Visible(tf::AdOverlayKind::MRec), std::vector<bool>{false});

  AdsManager::DestroyMRec();
  Step(0.2);
  EXPECT_TRUE(Visible(tf::AdOverlayKind::MRec).empty());
  AdsManager::ShowMRec();  // not created any more: this call creates it, the load shows it
  // The strip exists at once but stays hidden until its ad has loaded, which the longer step below
  // allows for.
  EXPECT_EQ(Visible(tf::AdOverlayKind::MRec), std::vector<bool>{false});
  Step(1.5);
  EXPECT_EQ(Visible(tf::AdOverlayKind::MRec), std::vector<bool>{true});
}

TEST_F(AdsBehavioursTest, HidingAllBannersRemembersTheMRecAndResumeRestoresIt) {
  Start();
  AdsManager::ShowMRec();
  AdsManager::HideAllBanners();
  Step(0.2);
  EXPECT_TRUE(AdsManager::MRecWasActive);
  // ShowBanner was never called, so the snapshot must record the two kinds separately and the
  // resume must bring back the rectangle alone.
  EXPECT_FALSE(AdsManager::BannerWasActive);
  EXPECT_EQ(Visible(tf::AdOverlayKind::MRec), std::vector<bool>{false});
  AdsManager::ResumeAllBanners();
  Step(0.2);
  EXPECT_EQ(Visible(tf::AdOverlayKind::MRec), std::vector<bool>{true});
  EXPECT_TRUE(AdsManager::MRecWasActive) << "the snapshot is kept";
  for (bool v : Visible(tf::AdOverlayKind::Banner)) EXPECT_FALSE(v) << "no banner was wanted";
}

// ---- small devices ----

TEST_F(AdsBehavioursTest, MaxStaysOffOnSmallDevicesWhenRemoteSettingsSaySo) {
  struct Case {
    const char* what;
    bool linked;  // false: no remote configuration in the build, the core's fallback answers
    bool disable;
    int megabytes;
    bool maxStarts;
  };
  // The limit is inclusive: 2048 MB keeps MAX off and 2049 lets it start. In the last row the
  // switch is off but not linked, so the fallback answers and still keeps MAX off.
  for (Case c : {Case{"switch on, 2 GB", true, true, 2048, false}, Case{"switch on, above 2 GB", true, true, 2049, true},
                 Case{"switch off, 1 GB", true, false, 1024, true},
                 Case{"no remote configuration, 2 GB", false, false, 2048, false}}) {
    SCOPED_TRACE(c.what);
    Restart();
    // Set before Start, because the decision is made while the networks are being initialized.
    links->disableMaxOn2GBDevices = c.disable;
    MonetizationLinks::SetRemote(c.linked ? std::shared_ptr<IRemoteConfigLink>(links) : nullptr);
    tf::SystemInfo::SetSystemMemorySizeOverride(c.megabytes);
    tf::DeviceLogCapture log;
    ASSERT_NO_THROW(Start());
    Step(10);
    EXPECT_EQ(Count("AppLovinMAX", "Initialize") > 0, c.maxStarts);
    // Entry 0 of the network list is MAX, so it has to agree with the journal about having
    // started.
    EXPECT_EQ(AdsManager::adNetworks[0]->IsInitialized(), c.maxStarts);
    EXPECT_EQ(log.Count(tf::LogType::Warning, "Failed to initialize MAX because 2GB devices are disabled"), c.maxStarts ? 0 : 1);
    AdsManager::ShowInterstitial("level_end");
    // The service is left open in this filter so that the last entry tells which network served
    // the ad. With MAX off, the interstitial must still come, from AdMob.
    auto shows = tf::Journal::Entries({.call = "Show"});
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows.back().service, c.maxStarts ? "AppLovinMAX" : "AdMob");
    Step(6);
  }
}

}  // namespace
}  // namespace Monetization
