/*
 * Presses a retained button and the immediate-mode GUI button at screen points, and checks clicks,
 * tint and whether the UI keeps a press from the world. The fixture puts one button at the middle
 * of the screen and counts its clicks. The immediate-mode tests count inside a behaviour's OnGUI
 * instead, and run a frame first so that the button has been drawn before the pointer arrives.
 */
#include "platform/ui/button.h"

#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/gui.h"
#include "tests/platform/ui/ui_test_support.h"

namespace tf {
namespace {

// The 300 x 120 panel centred at (540, 960) covers x 390 to 690 and y 900 to 1020, so {540, 960}
// is on it and {100, 100} beside it.
class ButtonTest : public testing::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    image = Panel("button", {540, 960}, {300, 120}, Color::White());
    button = image->gameObject().AddComponent<Button>();
    button->AddListener([this] { ++clicks; });
  }
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, TapOnTheButtonClicksOnceAndConsumesThePress) {
  Press({540, 960});
  EXPECT_TRUE(EventSystem::PressConsumedByUI());
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->stateTint, button->pressedColor) << "the pressed look shows while held";
  EXPECT_EQ(clicks, 0) << "a click needs the release";
  Release({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(image->stateTint, button->normalColor);
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), &button->gameObject());

  Tap({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(EventSystem::PressConsumedByUI()) << "a press beside the UI is the world's";
}

TEST_F(ButtonTest, PressesThatDoNotEndOnTheButtonDoNotClick) {
  struct Case {
    const char* name;
    Vector2 press, release;
  } cases[] = {
      {"pressed beside, released on it", {100, 100}, {540, 960}},
      {"pressed on it, released beside", {540, 960}, {100, 100}},
  };
  for (const Case& c : cases) {
    Press(c.press);
    Release(c.release);
    EXPECT_EQ(clicks, 0) << c.name;
  }
}

TEST_F(ButtonTest, PanelOnTopTakesThePressAndTheButtonStaysUntouched) {
  // Covers x 240 to 840 and y 660 to 1260, the whole button, and lies above it because it was
  // added later.
  Panel("cover", {540, 960}, {600, 600}, Color::Black());
  Press({540, 960});
  EXPECT_TRUE(EventSystem::PressConsumedByUI()) << "the panel still shields the world";
  Release({540, 960});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(EventSystem::IsPointerOverUI({540, 960}));

  // A panel that is not a raycast target lets presses through, as does a hidden one.
  auto* cover = GameObject::Find("cover")->GetComponent<Image>();
  cover->raycastTarget = false;
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  cover->raycastTarget = true;
  cover->gameObject().SetActive(false);
  Tap({540, 960});
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, NotInteractableLooksDisabledAndIgnoresTaps) {
  button->SetInteractable(false);
  Tap({540, 960});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(image->stateTint, button->disabledColor);
  button->SetInteractable(true);
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

// The steps build on each other, as the button is not reset between them. Hiding it drops the
// press, so the look goes back to normal; the press made while it is not interactable must not
// linger either, or making it interactable again would show pressedColor instead of normalColor.
TEST_F(ButtonTest, TheLookFollowsEveryChangeOfStateWithoutWaitingForAFrame) {
  // Each step changes the state without running a frame; the tint must show it at once.
  struct Step {
    const char* name;
    void (*change)(Button&);
    // A pointer to member, read from the button at the check, so normalColor means the red set
    // below and not the default.
    Color Button::*look;
  } steps[] = {
      {"pressed", [](Button& b) { b.OnPointerDown({}); }, &Button::pressedColor},
      {"hidden while pressed", [](Button& b) { b.gameObject().SetActive(false); }, &Button::normalColor},
      {"made not interactable while hidden", [](Button& b) { b.SetInteractable(false); }, &Button::disabledColor},
      {"shown again", [](Button& b) { b.gameObject().SetActive(true); }, &Button::disabledColor},
      {"pressed while not interactable", [](Button& b) { b.OnPointerDown({}); }, &Button::disabledColor},
      {"interactable again", [](Button& b) { b.SetInteractable(true); }, &Button::normalColor},
      {"pressed and released", [](Button& b) {
         b.OnPointerDown({});
         b.OnPointerUp({});
       }, &Button::normalColor},
  };
  button->normalColor = {1, 0, 0, 1};  // apart from the image's own white
  button->ApplyLook();
  for (const Step& step : steps) {
    step.change(*button);
    EXPECT_EQ(image->stateTint, (*button).*step.look) << step.name;
  }
}

// Receives the wired click.
class ClickTarget : public Behaviour {
 public:
  void Hit() { ++hits; }
  int hits = 0;
};
// Wired calls name their target by these strings, so they must match the ones given to onClick in
// the test below.
TF_REGISTER(ClickTarget, "TestClickTarget") { type.Base<Behaviour>().Operation("Hit", &ClickTarget::Hit); }

TEST_F(ButtonTest, WiredClickCallsRunBeforeCodeListeners) {
  GameObject* targetObject = GameObject::Create("target");
  auto* target = targetObject->AddComponent<ClickTarget>();
  // A value no count can have: -1 left over means the listener did not run, 0 that it ran before
  // the wired call, 1 that it ran after.
  int hitsSeenByListener = -1;
  button->AddListener([&] { hitsSeenByListener = target->hits; });
  // Wired after the code listener was added, so the expected order cannot come from the order of
  // adding.
  button->onClick.AddListener({targetObject, "TestClickTarget", "Hit", {}});
  Tap({540, 960});
  EXPECT_EQ(target->hits, 1);
  EXPECT_EQ(hitsSeenByListener, 1);
}

TEST_F(ButtonTest, ImmediateModeButtonClicksAndShieldsTheWorld) {
  struct Menu : Behaviour {
    void OnGUI() override {
      if (GUI::Button({100, 100, 300, 120}, "Play")) ++clicks;
    }
    int clicks = 0;
  };
  auto* menu = GameObject::Create("menu")->AddComponent<Menu>();
  Frames(1);
  // GUI rectangles are top-left based: (250, 160) from the top is y = 1920 - 160 from the bottom.
  Vector2 onButton{250, Screen::height() - 160.0f};
  Press(onButton);
  EXPECT_TRUE(EventSystem::PressConsumedByUI());
  EXPECT_EQ(menu->clicks, 0);
  Release(onButton);
  EXPECT_EQ(menu->clicks, 1);
  // Left of the fixture's button and below the GUI button, which spans y 1700 to 1820 counted from
  // the bottom, so over neither.
  Tap({250, 1000});
  EXPECT_EQ(menu->clicks, 1);
  EXPECT_FALSE(EventSystem::IsPointerOverUI({250, 1000}));
}

// The GUI pass is passed over while no OnGUI behaviour runs; switching one off and on again
// must leave nothing of its button behind and bring it back whole, a press held across included.
TEST_F(ButtonTest, AnImmediateModeButtonGoesAndComesBackWithItsBehaviour) {
  struct Menu : Behaviour {
    void OnGUI() override {
      ++passes;
      if (GUI::Button({100, 100, 300, 120}, "Play")) ++clicks;
    }
    int passes = 0, clicks = 0;
  };
  auto* menu = GameObject::Create("menu")->AddComponent<Menu>();
  Vector2 onButton{250, Screen::height() - 160.0f};
  Frames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverUI(onButton));
  Press(onButton);
  menu->SetEnabled(false);  // while the button is held
  Release(onButton);
  // Taken after the release, so a later rise would come from a pass run while the behaviour is
  // off.
  const int passes = menu->passes;
  Frames(2);
  EXPECT_EQ(menu->passes, passes);
  EXPECT_FALSE(EventSystem::IsPointerOverUI(onButton)) << "a button not drawn any more does not shield";
  EXPECT_EQ(menu->clicks, 0);

  menu->SetEnabled(true);
  Frames(1);
  EXPECT_GT(menu->passes, passes);
  EXPECT_TRUE(EventSystem::IsPointerOverUI(onButton));
  Tap(onButton);
  EXPECT_EQ(menu->clicks, 1);
  Destroy(&menu->gameObject());
  Frames(2);
  EXPECT_FALSE(EventSystem::IsPointerOverUI(onButton));
}

TEST_F(ButtonTest, ClearTintHidesAnImmediateModeButtonThatStillClicks) {
  struct Menu : Behaviour {
    void OnGUI() override {
      GUI::color = tint;
      if (GUI::Button({100, 100, 300, 120}, "Use Logs")) ++clicks;
    }
    Color tint;
    int clicks = 0;
  };
  auto* menu = GameObject::Create("menu")->AddComponent<Menu>();
  Vector2 onButton{250, Screen::height() - 160.0f};
  for (Color tint : {Color::White(), Color::Clear()}) {
    menu->tint = tint;
    Frames(1);
    // Both sides are bools: the white tint, alpha 1, needs a pixel that is not black, and the
    // clear one, alpha 0, needs a black one.
    EXPECT_EQ(At(onButton) == testing::BlackPixel, tint.a == 0) << "alpha " << tint.a;
    int before = menu->clicks;
    Tap(onButton);
    EXPECT_EQ(menu->clicks, before + 1) << "alpha " << tint.a;
  }
  // The last pass set GUI::color to clear, so white here shows it was reset after OnGUI.
  EXPECT_EQ(GUI::color, Color::White()) << "the next pass starts untinted";
}

TEST_F(ButtonTest, CurrentEventSystemIsTheEnabledOne) {
  EXPECT_EQ(EventSystem::current(), nullptr);
  auto* system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::current(), system);
  // Only the object is switched off, not the component itself, and that must be enough.
  system->gameObject().SetActive(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace
}  // namespace tf
