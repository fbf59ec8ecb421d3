// The ad stand-ins' presentation, rendered offscreen and pressed through the input module as the
// window and replays press it.

#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/graphics.h"
#include "platform/render/palette.h"
#include "platform/services/ad_overlay_model.h"
#include "platform/services/service_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/services/overlay_view_fixture.h"

namespace tf {

namespace {

using testing::Of;
using testing::PressCounter;
constexpr Pixel Black{0, 0, 0, 255};

class AdOverlayViewTest : public testing::OverlayViewTest {
 protected:
  /// Pixel at a drawing point (top-left origin) of the last frame.
  static Pixel At(int x, int y) { return Graphics::ReadPixel(x, y); }
  AdOverlays::ClosedFn Keep() {
    return [this](const AdOverlayOutcome& o) { outcome = o; };
  }
  std::optional<AdOverlayOutcome> outcome;
};

TEST_F(AdOverlayViewTest, BannerStripsDrawAtTheirAnchorsOnlyWhileVisible) {
  struct Case {
    AdOverlayAnchor anchor;
    int insideX, insideY;   // a plain part of the strip, clear of its caption
    int outsideX, outsideY;
  };
  // 320x50 dp is 960x150 logical pixels on the 1080-wide screen.
  for (Case c : {Case{AdOverlayAnchor::BottomCenter, 80, 1900, 80, 1700},
                 Case{AdOverlayAnchor::TopLeft, 20, 20, 1000, 20},
                 Case{AdOverlayAnchor::TopRight, 1060, 140, 60, 140}}) {
    AdOverlays::Reset();
    std::uint64_t id = AdOverlays::AddBanner(AdOverlayKind::Banner, "Demo banner", c.anchor, 320, 50);
    Frames(1);
    EXPECT_EQ(At(c.insideX, c.insideY), Black) << "a hidden strip draws nothing";
    AdOverlays::SetBannerVisible(id, true);
    Frames(1);
    EXPECT_EQ(At(c.insideX, c.insideY), Of(Palette::Night)) << int(c.anchor);
    EXPECT_EQ(At(c.outsideX, c.outsideY), Black) << int(c.anchor);
  }
}

TEST_F(AdOverlayViewTest, TappingAVisibleBannerRunsItsClick) {
  int clicks = 0;
  std::uint64_t id = AdOverlays::AddBanner(AdOverlayKind::Banner, "Demo banner", AdOverlayAnchor::BottomCenter, -1,
                                           50, [&] { ++clicks; });
  Tap(540, 1890);
  EXPECT_EQ(clicks, 0) << "a hidden strip takes no press";
  AdOverlays::SetBannerVisible(id, true);
  Tap(540, 1890);
  EXPECT_EQ(clicks, 1);
  Tap(540, 1500);
  EXPECT_EQ(clicks, 1) << "above the strip";
}

TEST_F(AdOverlayViewTest, FullScreenAdCoversTheScreenAndItsCloseButtonClosesIt) {
  ASSERT_NE(AdOverlays::ShowFullScreen(AdOverlayKind::Interstitial, "Demo interstitial", Keep()), 0u);
  Frames(1);
  EXPECT_EQ(At(5, 5), Of(Palette::Night));
  EXPECT_EQ(At(1075, 1915), Of(Palette::Night));
  EXPECT_EQ(At(150, 900), Of(Palette::Panel)) << "the Advertisement card";
  EXPECT_EQ(At(970, 110), Of(Palette::Night)) << "no close button in the first second";

  Tap(970, 110);
  EXPECT_TRUE(AdOverlays::FullScreen()) << "pressing where the button will be does nothing yet";

  RunFor(1.1);
  EXPECT_EQ(At(970, 140), Of(Palette::Panel)) << "the close button has appeared";
  Tap(150, 900);  // the card itself: a click on the ad
  Tap(970, 110);
  EXPECT_FALSE(AdOverlays::FullScreen());
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->clicked);
  EXPECT_FALSE(outcome->rewardEarned);
  Frames(1);
  EXPECT_EQ(At(5, 5), Black) << "nothing drawn once the ad is gone";
}

TEST_F(AdOverlayViewTest, RewardedAdCountsDownAndClosingEarlySkipsTheReward) {
  ServiceSettings::Override("/ads/overlay/rewardedSeconds", 10.0);
  ASSERT_NE(AdOverlays::ShowFullScreen(AdOverlayKind::Rewarded, "Demo rewarded", Keep()), 0u);
  Frames(1);
  EXPECT_EQ(At(460, 900), Of(Palette::Gold)) << "the countdown disc";
  EXPECT_EQ(At(970, 140), Of(Palette::Panel)) << "a rewarded ad can be skipped at once";
  Tap(970, 110);
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->rewardEarned);
}

class AdShieldTest : public AdOverlayViewTest {
 protected:
  void SetUp() override {
    AdOverlayViewTest::SetUp();
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<Camera>();
    GameObject* crate = GameObject::Create("crate");
    crate->AddComponent<BoxCollider2D>()->size = {4, 4};  // covers the middle of the screen
    counter = crate->AddComponent<PressCounter>();

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("button");
    panel->transform().SetParent(&canvasObject->transform(), false);
    auto& r = RectTransform::Of(*panel);
    r.anchorMin = r.anchorMax = {0, 0};
    r.anchoredPosition = {540, 150};  // drawn from y 1670 to 1870
    r.sizeDelta = {400, 200};
    panel->AddComponent<Image>();
    panel->AddComponent<Button>()->AddListener([this] { ++clicks; });
    Frames(1);
  }
  PressCounter* counter = nullptr;
  int clicks = 0;
};

TEST_F(AdShieldTest, PressesBehindAFullScreenAdReachNeitherTheWorldNorTheUI) {
  ASSERT_NE(AdOverlays::ShowFullScreen(AdOverlayKind::AppOpen, "Demo app open", Keep()), 0u);
  RunFor(1.1);  // the close button is up
  Tap(540, 960);   // over the crate
  Tap(540, 1700);  // over the UI button
  EXPECT_EQ(counter->downs, 0);
  EXPECT_EQ(clicks, 0);

  // Pressed down on the close button and released after the ad is gone: still not the game's.
  Vector2 close{970, Screen::height() - 110.0f};
  Input::Feed({PointerPhase::Down, close});
  Frames(1);
  Input::Feed({PointerPhase::Up, close});
  Frames(1);
  EXPECT_FALSE(AdOverlays::FullScreen());
  Tap(540, 960);
  Tap(540, 1700);
  EXPECT_EQ(counter->downs, 1) << "with the ad gone the crate takes presses again";
  EXPECT_EQ(clicks, 1);
}

// A quick tap (down and up in one frame) on a button where the ad's close button will sit opens
// the ad and must not also skip it: the tap was aimed at the button, not at the ad.
TEST_F(AdShieldTest, TheTapThatOpensAnAdDoesNotCloseIt) {
  GameObject* hint = GameObject::Create("hint");
  hint->transform().SetParent(&GameObject::Find("Canvas")->transform(), false);
  auto& r = RectTransform::Of(*hint);
  r.anchorMin = r.anchorMax = {0, 0};
  r.anchoredPosition = {970, Screen::height() - 110.0f};  // under the close button
  r.sizeDelta = {120, 120};
  hint->AddComponent<Image>();
  hint->AddComponent<Button>()->AddListener([this] { AdOverlays::ShowFullScreen(AdOverlayKind::Rewarded, "Demo rewarded", Keep()); });
  Frames(1);

  Tap(970, 110);
  ASSERT_TRUE(AdOverlays::FullScreen()) << "the tap opened the ad and left it up";
  EXPECT_FALSE(outcome);
  Tap(970, 110);
  EXPECT_FALSE(AdOverlays::FullScreen()) << "the next tap on the close button skips it";
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->rewardEarned);
}

TEST_F(AdShieldTest, AVisibleBannerShieldsOnlyItsOwnStrip) {
  std::uint64_t id = AdOverlays::AddBanner(AdOverlayKind::Banner, "Demo banner", AdOverlayAnchor::BottomCenter, 320,
                                           50);
  AdOverlays::SetBannerVisible(id, true);
  Tap(540, 1800);  // the strip (from y 1770) covers the lower part of the UI button
  EXPECT_EQ(clicks, 0);
  Tap(540, 1700);  // the button above the strip
  EXPECT_EQ(clicks, 1);
  Tap(540, 960);
  EXPECT_EQ(counter->downs, 1) << "a banner does not shield the rest of the screen";
}

}  // namespace
}  // namespace tf
