// The system's Wi-Fi picker as a person sees it, rendered offscreen: it covers the app, keeps
// presses away from the game, and goes back on its own where nobody can tap.

#include <gtest/gtest.h>

#include "platform/device/reachability.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/palette.h"
#include "tests/platform/services/overlay_view_fixture.h"

namespace tf {
namespace {

using testing::Of;
using testing::PressCounter;

class WifiPickerViewTest : public testing::OverlayViewTest {
 protected:
  void SetUp() override {
    OverlayViewTest::SetUp();
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<Camera>();
    GameObject* crate = GameObject::Create("crate");
    crate->AddComponent<BoxCollider2D>()->size = {40, 40};  // the whole screen
    counter = crate->AddComponent<PressCounter>();
    Frames(1);
  }
  PressCounter* counter = nullptr;
};

TEST_F(WifiPickerViewTest, ThePickerCoversTheGameAndGoesBackOnItsOwnHeadless) {
  ServiceSettings::Override("/device/wifiPicker/headlessSeconds", 1.0);
  Tap(540, 960);
  ASSERT_EQ(counter->downs, 1) << "the game takes presses before the picker opens";

  ASSERT_TRUE(Reachability::OpenWifiPicker());
  Frames(1);
  EXPECT_EQ(Graphics::ReadPixel(540, 100), Of(Palette::Sky)) << "the picker's title bar";
  EXPECT_EQ(Graphics::ReadPixel(540, 230), Of(Palette::Panel)) << "its page, over the whole app";
  Tap(540, 960);
  EXPECT_EQ(counter->downs, 1) << "presses on the picker never reach the game";

  RunFor(1.1);
  EXPECT_FALSE(Reachability::IsWifiPickerOpen());
  Tap(540, 960);
  EXPECT_EQ(counter->downs, 2) << "back in the game";
}

}  // namespace
}  // namespace tf
