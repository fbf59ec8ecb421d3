#include "tests/game/flow/flow_fixture.h"

#include "platform/engine/time.h"
#include "platform/services/ad_overlay_model.h"
#include "platform/services/service_settings.h"

namespace tf::testing {
namespace {

class FullScreenAdPauseTest : public FlowTest {
 protected:
  void TearDown() override {
    ServiceSettings::Reset();
    FlowTest::TearDown();
  }
};

// An ad that comes up as a level's scene loads (the interstitial between levels, the app-open
// ad at launch, a rewarded video) covers a paused game: no game time passes, the intro's
// automatic start waits, and the intro is still there, untouched, once the ad has closed.
TEST_F(FullScreenAdPauseTest, NoTimedStepOfTheGameAdvancesUnderAFullScreenAd) {
  struct Case {
    AdOverlayKind kind;
    double seconds;  // how long the ad stays up headless
  };
  ServiceSettings::Override("/ads/overlay/interstitialSeconds", 5.0);
  ServiceSettings::Override("/ads/overlay/appOpenSeconds", 4.0);
  ServiceSettings::Override("/ads/overlay/rewardedSeconds", 6.0);
  for (Case c : {Case{AdOverlayKind::Interstitial, 5.0}, Case{AdOverlayKind::AppOpen, 4.0}, Case{AdOverlayKind::Rewarded, 6.0}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    sdk.events.clear();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Gameplay"));
    bool closed = false;
    ASSERT_NE(AdOverlays::ShowFullScreen(c.kind, "ad", [&](const AdOverlayOutcome&) { closed = true; }), 0u);
    Frames(1);  // the scene's first frame; the ad covers the game from its end
    ASSERT_TRUE(Application::isPaused());
    const double gameTime = Time::time();
    const Strings actions = sdk.Actions();
    ASSERT_EQ(std::count(actions.begin(), actions.end(), "Start_Auto"), 0);

    RunFor(c.seconds - 0.5);  // longer than the intro's 3 s automatic start
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(sdk.Actions(), actions) << "the level did not start under the ad";
    EXPECT_FALSE(LevelManager::instance->IsPlaying());

    RunFor(0.6);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_TRUE(Application::isFocused());
    GameObject* story = GameObject::Find("Story");
    ASSERT_TRUE(story) << "the intro is on screen after the ad";
    RunFor(2.5);
    EXPECT_FALSE(LevelManager::instance->IsPlaying()) << "the intro gets its full time after the ad";
    RunFor(0.6);
    EXPECT_TRUE(LevelManager::instance->IsPlaying());
    RunFor(0.7);  // the start's fade
    const Strings after = sdk.Actions();
    EXPECT_EQ(std::count(after.begin(), after.end(), "Start_Auto"), 1) << ::testing::PrintToString(after);
  }
}

}  // namespace
}  // namespace tf::testing
