/*
 * Checks how raw pointer events become button states, press callbacks and wheel values. Events
 * given to Input::Feed, directly or through FeedSdlEvent, take effect in the next frame, so the
 * tests feed, run a frame and then read. Press probes write the callbacks they hear into a shared
 * journal, which shows who heard what and in which order. Later tests cover the version counter
 * that lets readers skip work, the mapping of SDL events, and feeds from a second thread.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/input/sdl_input.h"
#include "platform/physics/collider_2d.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

std::vector<std::string> journal;

class PressProbe : public Behaviour {
 public:
  // The object's name goes first, so the journal shows which of several objects was reached.
  void OnMouseDown() override { journal.push_back(name() + ".Down"); }
  void OnMouseUp() override { journal.push_back(name() + ".Up"); }
  void OnMouseUpAsButton() override { journal.push_back(name() + ".AsButton"); }
};

class InputTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal.clear();
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
  }
  void TearDown() override {
    // Both hooks belong to Input, not to the fixture, so one left in place would act on the next
    // test.
    Input::SetPointerOverUiTest(nullptr);
    Input::SetSortingOrderProvider(nullptr);
    EngineTest::TearDown();
  }
  GameObject* Pressable(const char* name, Vector3 position, float radius) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(position);
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = radius;
    c->isTrigger = true;
    o->AddComponent<PressProbe>();
    return o;
  }
  // Screen pixels of a world point on the plane z = 0.
  static Vector2 Screen(Vector2 world) { return Vector2(Camera::main()->WorldToScreenPoint(world)); }
  // The frame between the two events lets the press be handled before the release comes, so the
  // two never share a frame.
  void Tap(Vector2 downAt, Vector2 upAt) {
    Input::Feed({PointerPhase::Down, Screen(downAt)});
    Frames(1);
    Input::Feed({PointerPhase::Up, Screen(upAt)});
    Frames(1);
  }
};

using Strings = std::vector<std::string>;

TEST_F(InputTest, PressGoesToTheNearestColliderAndIsRememberedUntilRelease) {
  // On the x axis Back covers -1 to 1 and Front -0.5 to 1.5. So 0.3 lies in both, where Front wins
  // at 9 units from the camera against 10, and -0.8 lies in Back alone.
  Pressable("Back", {0, 0, 0}, 1.0f);
  Pressable("Front", {0.5f, 0, -1}, 1.0f);  // nearer the camera, overlapping Back
  struct Case {
    Vector2 down, up;
    Strings expected;
  };
  const Case cases[] = {
      {{0.3f, 0}, {0.3f, 0}, {"Front.Down", "Front.Up", "Front.AsButton"}},
      {{0.3f, 0}, {-0.8f, 0}, {"Front.Down", "Front.Up"}},  // released over Back only
      {{-0.8f, 0}, {0.3f, 0}, {"Back.Down", "Back.Up"}},    // released over Front, which is on top
      {{4, 4}, {0.3f, 0}, {}},                              // pressed on nothing
  };
  for (const Case& c : cases) {
    Tap(c.down, c.up);
    EXPECT_EQ(std::exchange(journal, {}), c.expected) << c.down.x << " -> " << c.up.x;
    EXPECT_EQ(Input::pressedCollider(), nullptr);
  }
}

// Each part of the pressed object hears the callbacks its class has, its own or inherited,
// however it was added; a part without them is passed over.
class InheritsPresses : public PressProbe {};
class HearsOnlyUp : public Behaviour {
 public:
  void OnMouseUp() override { journal.push_back(name() + ".OnlyUp"); }
};
class HearsNoPress : public Behaviour {
 public:
  void Update() override {}
};
// Registered so that a test can add it by name as well as by class.
TF_REGISTER(InheritsPresses, "TestInheritsPresses") { type.Base<Behaviour>(); }

TEST_F(InputTest, EveryPartWithAPressCallbackHearsItInTheOrderOfTheParts) {
  GameObject* o = GameObject::Create("P");
  auto* c = o->AddComponent<CircleCollider2D>();
  c->radius = 1.0f;
  c->isTrigger = true;
  o->AddComponent<InheritsPresses>();
  o->AddComponent<HearsNoPress>();
  o->AddComponent<HearsOnlyUp>();
  ASSERT_NE(o->AddComponent("TestInheritsPresses"), nullptr);
  o->AddComponent<HearsOnlyUp>()->SetEnabled(false);  // a disabled part hears nothing
  Frames(1);
  Tap({0, 0}, {0, 0});
  // Callbacks go out in rounds: Down to the parts in order, then Up, then AsButton. In the Up
  // round HearsOnlyUp sits between the two probes, as it was added between them; the disabled one,
  // added last, leaves no entry.
  EXPECT_EQ(journal, (Strings{"P.Down", "P.Down", "P.Up", "P.OnlyUp", "P.Up", "P.AsButton", "P.AsButton"}));
}

TEST_F(InputTest, SortingOrderBreaksDepthTiesAndUiClaimsPresses) {
  GameObject* low = Pressable("Low", {0, 0, 0}, 1.0f);
  Pressable("High", {0, 0, 0}, 1.0f);
  Input::SetSortingOrderProvider([](const Collider2D& c) { return c.name() == "High" ? 5 : 0; });
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(std::exchange(journal, {}), (Strings{"High.Down", "High.Up", "High.AsButton"}));

  // The orders are swapped, so that the winner cannot be explained by which object was made first.
  Input::SetSortingOrderProvider([](const Collider2D& c) { return c.name() == "Low" ? 5 : 0; });
  Tap({0, 0}, {0, 0});
  EXPECT_EQ(std::exchange(journal, {}), (Strings{"Low.Down", "Low.Up", "Low.AsButton"}));

  Input::SetPointerOverUiTest([](Vector2) { return true; });
  Tap({0, 0}, {0, 0});
  EXPECT_TRUE(journal.empty()) << "a press over UI reaches no collider";

  Input::SetPointerOverUiTest(nullptr);
  Input::Feed({PointerPhase::Down, Screen({0, 0})});
  Frames(1);
  Destroy(low);  // the pressed collider goes away before the release
  Frames(1);
  Input::Feed({PointerPhase::Up, Screen({0, 0})});
  Frames(1);
  // High still lies under the pointer, but it was not the one pressed, so the release reaches
  // nobody.
  EXPECT_EQ(std::exchange(journal, {}), (Strings{"Low.Down"}));
}

TEST_F(InputTest, ButtonEdgesLastOneFrameAndTouchCountsFingers) {
  Input::Feed({PointerPhase::Down, {100, 200}});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::mousePosition(), (Vector3{100, 200, 0}));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // Three events in one frame: both edges are reported, while the held state and finger count
  // follow the last event.
  Input::Feed({PointerPhase::Up, {110, 210}});
  Input::Feed({PointerPhase::Down, {120, 220}});
  Input::Feed({PointerPhase::Up, {130, 230}});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "a press and release within one frame both show";
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);

  // Two fingers: the first drives the pointer, the second only counts.
  Input::Feed({PointerPhase::Down, {10, 10}, 7});
  Input::Feed({PointerPhase::Down, {500, 500}, 8});
  Input::Feed({PointerPhase::Move, {600, 600}, 8});
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::mousePosition(), (Vector3{10, 10, 0}));
  // The order of lifting matters: finger 8 goes first and the button stays down, since finger 7
  // holds it.
  Input::Feed({PointerPhase::Up, {600, 600}, 8});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::Feed({PointerPhase::Up, {20, 20}, 7});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

// Readers of the pointer skip their work while the version stays put, so it must move on with
// every change they could see (button edges ending included) and only then.
TEST_F(InputTest, PointerVersionMovesOnExactlyWhenThePointerChanges) {
  struct Step {
    const char* what;
    std::vector<PointerEvent> fed;
    bool changes;
  };
  // Each step starts from the state the one before left, so their order matters: the press by
  // finger 3 must still be held when finger 4 comes down, and its edge must have ended.
  const Step steps[] = {
      {"an idle frame", {}, false},
      {"a move", {{PointerPhase::Move, {50, 60}}}, true},
      {"a press", {{PointerPhase::Down, {50, 60}, 3}}, true},
      {"the frame the press edge ends", {}, true},
      {"held still", {}, false},
      {"a second finger, which only counts", {{PointerPhase::Down, {400, 400}, 4}}, false},
      {"the pressing finger lifts", {{PointerPhase::Up, {55, 65}, 3}}, true},
      {"the frame the release edge ends", {}, true},
      {"a release with nothing held", {{PointerPhase::Up, {70, 70}}}, false},
  };
  Frames(1);
  for (const Step& step : steps) {
    const std::uint64_t before = Input::pointerVersion();
    for (const PointerEvent& e : step.fed) Input::Feed(e);
    Frames(1);
    EXPECT_EQ(Input::pointerVersion() != before, step.changes) << step.what;
  }
}

TEST_F(InputTest, SdlEventsMapToTheBottomLeftOriginAndSkipSynthesisedMouse) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 54;   // 540 px wide window, 960 high: half the logical scale
  e.button.y = 96;
  EXPECT_TRUE(FeedSdlEvent(e, 540, 960));
  // SDL also reports touches as mouse events under this id. Taking them would count a touch twice,
  // once as a finger and once as a mouse.
  e.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(FeedSdlEvent(e, 540, 960));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(FeedSdlEvent(key, 540, 960));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_NEAR(Input::mousePosition().x, 108, 1e-3);
  // The factor is 1080 / 540 = 2, so 54 becomes 108. SDL counts y from the top: 96 becomes 192,
  // and 1920 - 192 = 1728 from the bottom.
  EXPECT_NEAR(Input::mousePosition().y, 1920 - 192, 1e-3);

  SDL_Event finger{};
  finger.type = SDL_FINGERUP;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  EXPECT_TRUE(FeedSdlEvent(finger, 540, 960));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(0)) << "a finger that never went down does not release the mouse";
}

// Wheel notches of a frame add up, read for that frame only; a flipped wheel reads as the user sees it.
TEST_F(InputTest, WheelNotchesCountForTheFrameTheyCameIn) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  EXPECT_TRUE(FeedSdlEvent(wheel, 540, 960));
  EXPECT_TRUE(FeedSdlEvent(wheel, 540, 960));
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.y = 1;
  EXPECT_TRUE(FeedSdlEvent(wheel, 540, 960));
  Frames(1);
  // Two notches of -1, and a flipped +1 that counts as -1, make -3.
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, -3}));
  Frames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2{});
}

// The input module sleeps through frames with nothing fed; a feed from any thread must wake it
// in time for the next frame, including one that lands while a frame decides to sleep.
TEST_F(InputTest, EventsFedFromAnotherThreadReachAnIdleModule) {
  // Idle frames first, so that the module is asleep when the feed comes.
  Frames(5);
  // The thread has ended before the next frame, so this part tests waking alone, without a race.
  std::thread([] { Input::Feed({PointerPhase::Down, {100, 200}}); }).join();
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Frames(3);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  std::atomic<bool> fedAll{false};
  std::thread feeder([&] {
    for (int i = 1; i <= 300; ++i) Input::Feed({PointerPhase::Move, {static_cast<float>(i), 0}});
    Input::Feed({PointerPhase::Up, {300, 0}});
    // Set after the last feed, so the loop below keeps running frames the whole time events
    // arrive.
    fedAll = true;
  });
  while (!fedAll) Frames(1);
  feeder.join();
  // The last events may have come in after the loop's last frame began, so one more frame takes
  // them up.
  Frames(1);
  EXPECT_EQ(Input::mousePosition(), (Vector3{300, 0, 0})) << "a move fed while the frame went idle was lost";
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace tf
