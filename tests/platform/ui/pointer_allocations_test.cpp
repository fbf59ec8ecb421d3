// A press, a drag and a release take no memory from the heap once play has warmed up: the
// events fed from the window's pump, their application and dispatch, and the UI hit tests and
// layout they make. This program counts allocations (tests/support/allocation_count.h
// replaces the global operator new), which no other source file of it does.

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/allocation_count.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class PointerAllocationTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    // A panel inside a panel, so that the hit test lays out a chain of rectangles.
    GameObject* outer = GameObject::Create("outer");
    outer->transform().SetParent(&root->transform(), false);
    RectTransform::Of(*outer).sizeDelta = {800, 800};
    GameObject* inner = GameObject::Create("inner");
    inner->transform().SetParent(&outer->transform(), false);
    RectTransform::Of(*inner).sizeDelta = {400, 400};
    inner->AddComponent<Image>();
  }

  // A press on the inner panel, moved through four points and released, one event a frame.
  // Returns whether the UI took the press.
  bool Gesture() {
    const Vector2 at{540, 960};
    Input::Feed({PointerPhase::Down, at});
    Frames(1);
    const bool overUI = EventSystem::PressConsumedByUI();
    for (int i = 1; i <= 4; ++i) {
      Input::Feed({PointerPhase::Move, {at.x + 10.0f * i, at.y}});
      Frames(1);
    }
    Input::Feed({PointerPhase::Up, {at.x + 40, at.y}});
    Frames(1);
    return overUI;
  }
};

TEST_F(PointerAllocationTest, AGestureOverTheUIAllocatesNothingOnceWarm) {
  ASSERT_TRUE(Gesture()) << "the press lands on the inner panel";  // storage grows to a gesture's needs
  ASSERT_TRUE(Input::GetMouseButtonUp(0)) << "the release reached the input module";
  Gesture();
  testing::AllocationCount count;
  const bool overUI = Gesture();
  count.Stop();
  EXPECT_TRUE(overUI);
  EXPECT_EQ(count.count(), 0);
}

}  // namespace
}  // namespace tf
