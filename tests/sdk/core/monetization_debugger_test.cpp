/*
 * Checks the hidden debug zone that turns logging on, and the constants that read stored
 * preferences. The fixture creates the debugger on an object of its own, then simulates taps and
 * runs the OnGUI pass by hand. Five presses in the zone store UseLogs, and the object removes
 * itself after ten seconds. The plain tests need no engine and work directly on PlayerPrefs,
 * clearing it themselves at the end.
 */
#include <gtest/gtest.h>

#include "platform/android/android_plugins.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/storage/player_prefs.h"
#include "sdk/core/monetization_constants.h"
#include "sdk/core/monetization_debugger.h"
#include "tests/support/engine_fixture.h"

namespace Monetization {
namespace {

class DebuggerTest : public tf::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // UseLogs is stored, so a value left by another test would make logging look enabled from the
    // start.
    tf::PlayerPrefs::DeleteAll();
    tf::GameObject::Create("MonetizationDebugger")->AddComponent<MonetizationDebugger>();
    Frames(1);
  }
  void TearDown() override {
    EngineTest::TearDown();
    tf::PlayerPrefs::DeleteAll();
  }
  // One frame with a tap, then the OnGUI pass the UI layer runs for every active behaviour.
  void TapFrame(float x, float y) {
    Frames(1);
    GuiButtons::Tap(x, y);
    tf::Lifecycle::ForEachActive([](tf::Behaviour& b) { b.OnGUI(); });
  }
  // Inside the bottom-right zone of the 1080 x 1920 screen (x >= 864, y >= 1440 from the top).
  void TapZone() { TapFrame(1000, 1800); }
};

TEST_F(DebuggerTest, FivePressesInTheZoneEnableLogsOnce) {
  TapFrame(100, 1800);  // outside: left of the zone
  TapFrame(1000, 200);  // outside: above it
  // The two misses above and these four hits must not add up to five. The next press in the zone
  // is the fifth that counts.
  for (int i = 0; i < 4; ++i) TapZone();
  EXPECT_FALSE(MonetizationConstants::UseLogs());
  EXPECT_TRUE(tf::AndroidToasts::Shown().empty());
  TapZone();
  EXPECT_TRUE(MonetizationConstants::UseLogs());
  // Presses beyond the fifth must not bring a second toast.
  for (int i = 0; i < 3; ++i) TapZone();
  const auto toasts = tf::AndroidToasts::Shown();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].text, "Logs Enabled");
  EXPECT_FALSE(toasts[0].isLong);
  EXPECT_EQ(tf::PlayerPrefs::GetInt("UseLogs"), 1);
}

TEST_F(DebuggerTest, TheZoneIsGoneAfterTenSeconds) {
  // The frame run in SetUp counts too: about 9.92 s have passed here, and about 10.12 s after the
  // next step, on either side of the limit.
  RunFor(9.9);
  EXPECT_NE(tf::GameObject::Find("MonetizationDebugger"), nullptr);
  RunFor(0.2);
  EXPECT_EQ(tf::GameObject::Find("MonetizationDebugger"), nullptr);
  // Five presses would have enabled logging while the zone existed.
  for (int i = 0; i < 5; ++i) TapZone();
  EXPECT_FALSE(MonetizationConstants::UseLogs());
}

TEST(MonetizationConstantsTest, UseLogsOnlyForTheExactValueOne) {
  for (auto [stored, on] : {std::pair{1, true}, {2, false}, {0, false}, {-1, false}}) {
    tf::PlayerPrefs::SetInt("UseLogs", stored);
    EXPECT_EQ(MonetizationConstants::UseLogs(), on) << stored;
  }
  tf::PlayerPrefs::DeleteAll();
  // With the key deleted, the setting reads as off.
  EXPECT_FALSE(MonetizationConstants::UseLogs());
}

TEST(MonetizationConstantsTest, AdRequestCarriesThePersonalisationExtra) {
  // The extra is the inverse of the preference: 0, meaning no personalised ads, is sent as "1",
  // and 1 is sent as "0".
  tf::PlayerPrefs::SetInt("TWPrefs_PersonalizedAds", 0);
  EXPECT_EQ(MonetizationConstants::CreateAdRequest().Extra("npa"), "1");
  tf::PlayerPrefs::SetInt("TWPrefs_PersonalizedAds", 1);
  EXPECT_EQ(MonetizationConstants::CreateAdRequest().Extra("npa"), "0");
  tf::PlayerPrefs::DeleteAll();
}

TEST(MonetizationConstantsTest, AdmobTestAdsHaveEveryFormatButAppOpen) {
  const AdNetworkInfo info = MonetizationConstants::GetAdmobTestAds();
  EXPECT_EQ(info.AppKey, "dummy~appkey");
  ASSERT_EQ(info.Units().size(), 5u);
  EXPECT_EQ(info.Units()[0].AdType, AdFormat::CollapsibleBanner);
  EXPECT_EQ(info.Units()[4].AdType, AdFormat::Rewarded);
  // Banner and MRec share one unit id. A format without a unit, such as AppOpen, gives an empty
  // result that must be tested before it is dereferenced.
  EXPECT_EQ(info.TryGetAdUnitInfo(AdFormat::Banner)->AdUnitId, info.TryGetAdUnitInfo(AdFormat::MRec)->AdUnitId);
  EXPECT_FALSE(info.TryGetAdUnitInfo(AdFormat::AppOpen));
}

}  // namespace
}  // namespace Monetization
