// UI presses are taken before the world's: a press on a panel never reaches the collider
// behind it. Driven through the input module, as the window and replays drive it.

#include <string>
#include <vector>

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

// Records what the event system routes to it, with each drag's movement.
class HandlerProbe : public Behaviour, public PointerHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { calls.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { calls.push_back("up"); }
  void OnPointerClick(const PointerEventData&) override { calls.push_back("click"); }
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEventData&) override { calls.push_back("begin"); }
  void OnDrag(const PointerEventData& d) override {
    calls.push_back("drag " + std::to_string(static_cast<int>(d.delta.x)));
  }
  void OnEndDrag(const PointerEventData&) override { calls.push_back("end"); }
  std::vector<std::string> calls;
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

// Frames whose pointer did not change skip the event system's routing; a finger held still on
// a drag is still routed every frame (a still finger is what stops a scroll view's glide).
TEST_F(WorldPressTest, HandlersSeeEveryEdgeAndEveryFrameOfAHeldDrag) {
  auto* probe = Panel("list", {540, 960}, {400, 400}, Color::White())->gameObject().AddComponent<HandlerProbe>();
  using Calls = std::vector<std::string>;
  Frames(3);
  EXPECT_TRUE(probe->calls.empty());

  Input::Feed({PointerPhase::Down, {500, 960}});
  Frames(1);
  Input::Feed({PointerPhase::Move, {530, 960}});
  Frames(1);
  Frames(2);  // held still
  Input::Feed({PointerPhase::Up, {530, 960}});
  Frames(3);
  EXPECT_EQ(probe->calls, (Calls{"down", "begin", "drag 30", "drag 0", "drag 0", "up", "end"}));

  probe->calls.clear();
  Input::Feed({PointerPhase::Down, {540, 960}});
  Frames(2);
  Input::Feed({PointerPhase::Up, {540, 960}});
  Frames(2);
  EXPECT_EQ(probe->calls, (Calls{"down", "up", "click"})) << "a press held still is not a drag";
}

}  // namespace
}  // namespace tf
