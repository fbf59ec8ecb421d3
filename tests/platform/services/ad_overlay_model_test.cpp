/*
 * Drives the static AdOverlays model by hand and checks what it reports, with no drawing involved.
 * A test shows an ad or adds a strip, moves time on, presses something, then reads the model or
 * the outcome handed to the closed callback. Time moves in two ways: Tick(seconds, false) stands
 * for a window where a person must close the ad, while RunFor and Frames run engine frames in
 * which ads close by themselves. Overlay settings are process-wide, so they are reset around each
 * test.
 */
#include "platform/services/ad_overlay_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/engine/application.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class AdOverlayModelTest : public testing::EngineTest {
 protected:
  // The engine comes up before the settings are reset, and TearDown undoes the two in the opposite
  // order. Without the resets an override such as a 10 s rewarded ad would carry over into the
  // next test.
  void SetUp() override {
    EngineTest::SetUp();
    ServiceSettings::Reset();
  }
  void TearDown() override {
    ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  // Empty until a closed callback has run, so testing it for a value tells whether the ad reported
  // its end.
  std::optional<AdOverlayOutcome> outcome;
  // The callback holds a bare pointer to the fixture and copies the outcome into it, so it may run
  // only while the test object lives.
  AdOverlays::ClosedFn Keep() {
    return [this](const AdOverlayOutcome& o) { outcome = o; };
  }
};

// Window runs: nothing closes by itself; the person decides.
TEST_F(AdOverlayModelTest, InWindowRunsAPersonClosesAndEarlyCloseSkipsTheReward) {
  ServiceSettings::Override("/ads/overlay/rewardedSeconds", 10.0);
  struct Case {
    double watched;
    bool earned;
    int secondsLeft;
  };
  // The remaining time is rounded up to whole seconds: 10 - 4.5 = 5.5 gives 6. The reward needs
  // the full time, so 10.0 watched leaves 0 and earns it.
  for (Case c : {Case{4.5, false, 6}, Case{10.0, true, 0}}) {
    // Clears the previous case's result, which would otherwise satisfy the check below even if
    // this ad never reported.
    outcome.reset();
    ASSERT_NE(AdOverlays::ShowFullScreen(AdOverlayKind::Rewarded, "rewarded", Keep()), 0u);
    AdOverlays::Tick(c.watched, false);
    ASSERT_TRUE(AdOverlays::FullScreen());
    EXPECT_EQ(AdOverlays::FullScreen()->SecondsLeft(), c.secondsLeft);
    ASSERT_TRUE(AdOverlays::PressClose());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->rewardEarned, c.earned) << "watched " << c.watched;
  }
}

TEST_F(AdOverlayModelTest, InterstitialCloseButtonWaitsAndTheClickIsReported) {
  AdOverlays::ShowFullScreen(AdOverlayKind::Interstitial, "inter", Keep());
  // An id of 0 means the ad was refused; the first one stays up and is the one pressed below.
  EXPECT_EQ(AdOverlays::ShowFullScreen(AdOverlayKind::AppOpen, "second", Keep()), 0u) << "one full-screen ad at a time";
  AdOverlays::Tick(0.5, false);
  EXPECT_FALSE(AdOverlays::PressClose()) << "no close button during the first second";
  // Pressing the ad does not close it. The click is remembered and comes out in the outcome once
  // the ad is closed.
  EXPECT_TRUE(AdOverlays::PressAd());
  // 0.5 + 0.6 = 1.1 s, just past the first second, so the same press is now accepted.
  AdOverlays::Tick(0.6, false);
  EXPECT_TRUE(AdOverlays::PressClose());
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->clicked);
  EXPECT_FALSE(outcome->rewardEarned);
}

TEST_F(AdOverlayModelTest, HeadlessFramesCloseEachKindAfterItsTime) {
  ServiceSettings::Override("/ads/overlay/appOpenSeconds", 2.0);
  AdOverlays::ShowFullScreen(AdOverlayKind::AppOpen, "app open", Keep());
  // 1.9 s is short of the 2.0 s setting and 2.1 s is past it, which leaves 0.1 s on either side
  // for frame steps.
  RunFor(1.9);
  EXPECT_TRUE(AdOverlays::FullScreen());
  RunFor(0.2);
  EXPECT_FALSE(AdOverlays::FullScreen());
  EXPECT_TRUE(outcome);
}

// A full-screen ad is an activity of the app's own: the game loses focus and pauses under it,
// but the app stays in the foreground, so closing it raises no app-state change (which would
// ask for an app-open ad).
TEST_F(AdOverlayModelTest, AFullScreenAdPausesTheGameWithoutMovingTheAppToTheBackground) {
  std::vector<AdmobAppState> appStates;
  const int token = AdmobAppStateEventNotifier::Subscribe([&](AdmobAppState s) { appStates.push_back(s); });
  for (AdOverlayKind kind : {AdOverlayKind::Interstitial, AdOverlayKind::Rewarded, AdOverlayKind::AppOpen}) {
    // The journal is emptied for each kind because the check below compares the whole list:
    // exactly one pause and one resume per ad, in that order.
    Journal::Clear();
    outcome.reset();
    AdOverlays::ShowFullScreen(kind, "ad", Keep());
    Frames(1);
    EXPECT_TRUE(Application::isPaused());
    EXPECT_FALSE(Application::isFocused());
    EXPECT_FALSE(Application::isInBackground());
    RunFor(20);  // every kind closes on its own headless
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_TRUE(Application::isFocused());
    std::vector<std::string> calls;
    for (const JournalEntry& e : Journal::Entries({.service = "App"})) calls.push_back(e.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"GamePaused", "GameResumed"}));
  }
  EXPECT_TRUE(appStates.empty());
  // Removes the subscriber while the vector it writes to still exists.
  AdmobAppStateEventNotifier::Unsubscribe(token);
}

// The model sleeps while no full-screen ad is up; an ad shown from a stand-in's thread wakes it.
TEST_F(AdOverlayModelTest, AnAdShownFromAnotherThreadAfterIdleFramesCoversTheGame) {
  Frames(5);
  // Joining at once means the ad is already registered when the next frame starts, so the test
  // does not depend on thread timing.
  std::thread([this] { AdOverlays::ShowFullScreen(AdOverlayKind::Interstitial, "ad", Keep()); }).join();
  Frames(1);
  EXPECT_TRUE(Application::isPaused());
  RunFor(20);
  EXPECT_TRUE(outcome) << "the ad's frames were not ticked";
  EXPECT_FALSE(Application::isPaused());
}

TEST_F(AdOverlayModelTest, BannerTapsReachOnlyVisibleStrips) {
  int taps = 0;
  // A new strip starts hidden. PressBanner returns false for a hidden strip and for an id that has
  // been removed, and in neither case runs the click, so three presses give one tap.
  auto id = AdOverlays::AddBanner(AdOverlayKind::Banner, "banner", AdOverlayAnchor::TopCenter, 320, 50, [&] { ++taps; });
  EXPECT_FALSE(AdOverlays::PressBanner(id));
  AdOverlays::SetBannerVisible(id, true);
  EXPECT_TRUE(AdOverlays::PressBanner(id));
  AdOverlays::RemoveBanner(id);
  EXPECT_FALSE(AdOverlays::PressBanner(id));
  EXPECT_EQ(taps, 1);
}

// The frame's passes read what is on screen without the lock, so every change must publish it.
TEST_F(AdOverlayModelTest, WhatIsOnScreenFollowsEveryChange) {
  auto expect = [](bool onScreen, bool fullScreen, const char* after) {
    EXPECT_EQ(AdOverlays::AnythingOnScreen(), onScreen) << after;
    EXPECT_EQ(AdOverlays::FullScreenId() != 0, fullScreen) << after;
    // The id and the full record are read through separate calls and must name the same ad. The
    // record is dereferenced only where an ad is expected.
    if (fullScreen) EXPECT_EQ(AdOverlays::FullScreenId(), AdOverlays::FullScreen()->id) << after;
  };
  expect(false, false, "start");
  const auto strip = AdOverlays::AddBanner(AdOverlayKind::Banner, "banner", AdOverlayAnchor::TopCenter, 320, 50);
  expect(false, false, "a hidden strip added");
  AdOverlays::SetBannerVisible(strip, true);
  expect(true, false, "the strip shown");
  AdOverlays::ShowFullScreen(AdOverlayKind::Interstitial, "inter", Keep());
  // Hiding the strip must not clear the on-screen state as a whole, since the ad above it is still
  // showing.
  AdOverlays::SetBannerVisible(strip, false);
  expect(true, true, "a full-screen ad over the hidden strip");
  AdOverlays::Tick(1.5, false);
  ASSERT_TRUE(AdOverlays::PressClose());
  expect(false, false, "the ad closed");
  AdOverlays::SetBannerVisible(strip, true);
  // Removed while still visible, with no hide before it, so removal itself has to update the
  // state.
  AdOverlays::RemoveBanner(strip);
  expect(false, false, "the shown strip removed");
  // Both a visible strip and a full-screen ad are up before the reset, so it has to clear both.
  AdOverlays::SetBannerVisible(AdOverlays::AddBanner(AdOverlayKind::MRec, "mrec", AdOverlayAnchor::Center, 300, 250), true);
  AdOverlays::ShowFullScreen(AdOverlayKind::Rewarded, "rewarded", Keep());
  AdOverlays::Reset();
  expect(false, false, "a reset");
}

}  // namespace
}  // namespace tf
