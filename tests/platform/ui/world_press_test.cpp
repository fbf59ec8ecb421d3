// UI presses are taken before the world's: a press on a panel never reaches the collider
// behind it. Driven through the input module, as the window and replays drive it.

#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/button.h"
#include "tests/platform/ui/ui_test_support.h"

namespace tf {
namespace {

class PressCounter : public Behaviour {
 public:
  void OnMouseDown() override { ++downs; }
  int downs = 0;
};

class WorldPressTest : public testing::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    EventSystem::SetPointerSource(nullptr);  // from Input, like a real run
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<Camera>();
    GameObject* crate = GameObject::Create("crate");
    crate->AddComponent<BoxCollider2D>()->size = {4, 4};  // covers the middle of the screen
    counter = crate->AddComponent<PressCounter>();
    Frames(1);
  }
  void Click(Vector2 at) {
    Input::Feed({PointerPhase::Down, at});
    Input::Feed({PointerPhase::Up, at});
    Frames(1);
  }
  PressCounter* counter = nullptr;
};

TEST_F(WorldPressTest, PanelOverTheColliderTakesThePress) {
  int clicks = 0;
  Image* panel = Panel("panel", {540, 960}, {200, 200}, Color::White());
  panel->gameObject().AddComponent<Button>()->AddListener([&] { ++clicks; });
  Click({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(counter->downs, 0);

  Click({540 + 300, 960});  // beside the panel, still on the crate
  EXPECT_EQ(counter->downs, 1);
  EXPECT_EQ(clicks, 1);

  canvas->SetEnabled(false);
  Click({540, 960});
  EXPECT_EQ(counter->downs, 2) << "a hidden canvas shields nothing";
}

}  // namespace
}  // namespace tf
