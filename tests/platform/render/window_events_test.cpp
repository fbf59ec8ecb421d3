#include "platform/render/window_events.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/engine/application.h"
#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "tests/platform/render/render_test_support.h"

namespace tf {
namespace {

// A real window on SDL's offscreen video driver: the same pump a player's window uses.
class WindowEventsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineTest::SetUp();
    ASSERT_TRUE(Graphics::OpenWindow({"test", 270, 480}));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
};

TEST_F(WindowEventsTest, QuitAndFocusEventsReachTheApplication) {
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  Frames(1);
  EXPECT_FALSE(Application::isFocused());
  EXPECT_FALSE(Application::IsQuitRequested());

  focus.window.event = SDL_WINDOWEVENT_MINIMIZED;
  Push(focus);
  Frames(1);
  EXPECT_TRUE(Application::isPaused());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Frames(1);
  EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(WindowEventsTest, MouseEventsReachInputInLogicalPixelsAndTheListenerSeesEverything) {
  int seen = 0;
  WindowEvents::SetEventListener([&](const SDL_Event&) { ++seen; });
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = 540;  // logical pixels: SDL has scaled window coordinates already
  down.button.y = 480;
  Push(down);
  Frames(1);
  WindowEvents::SetEventListener(nullptr);
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_NEAR(Input::mousePosition().x, 540, 1);
  EXPECT_NEAR(Input::mousePosition().y, Screen::height() - 480, 1) << "bottom-left origin";
}

TEST_F(WindowEventsTest, WindowShowsTheFrameLetterboxed) {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
  Frames(1);
  EXPECT_EQ(Graphics::ReadPixel(540, 960), (Pixel{0, 0, 255, 255})) << "read back at logical size";
}

}  // namespace
}  // namespace tf
