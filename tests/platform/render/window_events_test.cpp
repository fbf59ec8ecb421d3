/*
 * Checks what SDL events do to the application and input state, and that requested screenshots are
 * written with the right pixels. The event tests open a small window, push events into SDL's queue
 * and run a frame, which pumps them; the results are then read from Application and Input. The
 * screenshot tests begin with no target open, request shots for absolute frame numbers, run past
 * those frames and compare the files with the same scene drawn on every frame. That comparison
 * holds because the scene depends only on how many frames it has run. Unwritten shots are asked
 * for last, since reporting them also forgets them.
 */
#include "platform/render/window_events.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/engine/application.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "tests/platform/render/render_test_support.h"

namespace tf {
namespace {

// A real window on SDL's offscreen video driver: the same pump a player's window uses.
class WindowEventsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    // The driver has to be chosen before SDL starts its video system. The final 0 keeps a driver
    // already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineTest::SetUp();
    ASSERT_TRUE(Graphics::OpenWindow({"test", 270, 480}));
    // Opening a window queues events of its own; dropping them leaves each test with just the
    // events it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // SDL copies the event into its queue, so passing the address of the local parameter is fine. A
  // result of 1 means queued; 0 means filtered out and a negative value means an error.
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

  // The same event is reused with a new subtype. Losing focus and being minimised are separate
  // states: the first clears isFocused, the second sets isPaused.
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

TEST_F(WindowEventsTest, EscapeQuitsAndOtherKeysDoNot) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // Space goes first because a quit request, once made, would hide whether another key had caused
  // it.
  key.key.keysym.sym = SDLK_SPACE;
  Push(key);
  Frames(1);
  EXPECT_FALSE(Application::IsQuitRequested());
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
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
  // The listener refers to the local counter, so it has to be removed before the test returns.
  WindowEvents::SetEventListener(nullptr);
  EXPECT_EQ(seen, 1);
  // SDL numbers the left button 1, while Input numbers it 0.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_NEAR(Input::mousePosition().x, 540, 1);
  // SDL counts y downwards from the top and Input upwards from the bottom, so 480 from the top
  // becomes the height minus 480.
  EXPECT_NEAR(Input::mousePosition().y, Screen::height() - 480, 1) << "bottom-left origin";
}

TEST_F(WindowEventsTest, WindowShowsTheFrameLetterboxed) {
  GameObject* eye = GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
  Frames(1);
  // The window is just 270 by 480, so this pixel exists only in logical coordinates.
  EXPECT_EQ(Graphics::ReadPixel(540, 960), (Pixel{0, 0, 255, 255})) << "read back at logical size";
}

// Moves its object a quarter unit to the right on every frame since it started, so each frame
// of a run looks different; counts the frames it is drawn on.
class Slider final : public Renderer {
 public:
  int updates = 0;
  int draws = 0;
  // The position follows from the number of updates alone, drawn or not: x is -1.75 after the
  // first, -0.75 after the fifth and 0.25 after the ninth.
  void Update() override { transform().SetPosition({-2 + 0.25f * ++updates, 0, 0}); }
  void Draw(const RenderView& view) override {
    ++draws;
    Vector2 p = view.ToDraw(transform().position());
    Graphics::FillRect(p.x, p.y, 40, 40, Color{0, 1, 0, 1});
  }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Takes ownership of the surface and frees it on return, after the copy has been made. Null gives
// null, so a failed load or capture shows up in the caller's assertion.
SurfacePtr Argb(SDL_Surface* s) {
  SurfacePtr owned(s, &SDL_FreeSurface);
  return SurfacePtr(s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr, &SDL_FreeSurface);
}

// Both surfaces must have 4 bytes per pixel, which Argb ensures. Rows are compared one at a time
// over the visible width, because the two pitches may differ and padding bytes mean nothing.
bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h) return false;
  for (int y = 0; y < a.h; ++y)
    if (std::memcmp(static_cast<const char*>(a.pixels) + y * a.pitch, static_cast<const char*>(b.pixels) + y * b.pitch,
                    a.w * 4) != 0)
      return false;
  return true;
}

// Headless, with no target open: what a run with --screenshot starts from.
class ScreenshotTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    red = Texture::FromSurface("red", s);
    sprite = std::make_unique<Sprite>("red", red.get(), SpriteRect{0, 0, 100, 100});
  }
  // A camera at 100 px per unit, a still red sprite drawn from a texture, and a slider.
  Slider* BuildScene() {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    // The orthographic size is half the view's height in units, so dividing by 200 gives 100
    // pixels per unit.
    camera->orthographicSize = Screen::height() / 200.0f;
    camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    GameObject* still = GameObject::Create("Still");
    still->transform().SetPosition({1, 1, 0});
    still->AddComponent<SpriteRenderer>()->sprite = sprite.get();
    return GameObject::Create("Slider")->AddComponent<Slider>();
  }
  // Declared before the sprite that points to it, so it is destroyed after that sprite.
  std::unique_ptr<Texture> red;
  std::unique_ptr<Sprite> sprite;
};

TEST_F(ScreenshotTest, RequestedFramesAloneAreDrawnAndMatchThoseFramesDrawnAllAlong) {
  const int first = 5, second = 9;
  std::filesystem::path shots[2] = {TempDir() / "first.png", TempDir() / "second.png"};
  Slider* slider = BuildScene();
  ASSERT_TRUE(RequestScreenshot(shots[0].string(), Time::frameCount() + first));
  ASSERT_TRUE(RequestScreenshot(shots[1].string(), Time::frameCount() + second));
  EXPECT_FALSE(Graphics::IsOpen());
  // Three frames beyond the second shot would reveal drawing that went on after the last request.
  Frames(second + 3);
  EXPECT_EQ(slider->draws, 2) << "the other frames draw nothing";
  EXPECT_FALSE(Graphics::IsOpen()) << "the target lasts for the shot's frame only";
  EXPECT_TRUE(ReportUnwrittenScreenshots());

  // The same scene again, now drawn on every frame, read back on the same frames of its run.
  for (GameObject* o : {&slider->gameObject(), GameObject::Find("Still"), GameObject::Find("Main Camera")}) Destroy(o);
  // Gives the destruction a frame to take effect before objects of the same names are built again.
  // The new slider starts counting from zero, so frame 5 below shows it where frame 5 of the first
  // run did.
  Frames(1);
  ASSERT_TRUE(Graphics::OpenOffscreen());
  BuildScene();
  SurfacePtr drawn[2] = {{nullptr, &SDL_FreeSurface}, {nullptr, &SDL_FreeSurface}};
  for (int frame = 1; frame <= second; ++frame) {
    Frames(1);
    if (frame == first) drawn[0] = Argb(Graphics::CaptureSurface());
    if (frame == second) drawn[1] = Argb(Graphics::CaptureSurface());
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(shots[i].filename().string());
    SurfacePtr written = Argb(IMG_Load(shots[i].string().c_str()));
    ASSERT_TRUE(written && drawn[i]);
    EXPECT_TRUE(SamePixels(*written, *drawn[i]));
  }
  // Between the two shots the slider moves 4 * 0.25 = 1 unit, so equal images would mean the wrong
  // frame was captured or the comparison sees no difference.
  EXPECT_FALSE(SamePixels(*Argb(IMG_Load(shots[0].string().c_str())), *drawn[1])) << "each shot is of its own frame";
}

TEST_F(ScreenshotTest, ShotsNotWrittenByTheRunsEndAreReportedOnceEach) {
  struct Case {
    const char* what;
    std::filesystem::path file;
    // Only 10 frames are run, so a shot 50 frames ahead never comes due, while one 2 frames ahead
    // does and fails on its missing folder.
    int afterFrames;
    const char* line;
  };
  const Case cases[] = {
      {"frame past the end", TempDir() / "late.png", 50, "late.png was not written: frame "},
      {"folder missing", TempDir() / "absent" / "shot.png", 2, "shot.png of frame "},
  };
  BuildScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case keeps the expected count at one line per request.
    LogCapture log;
    ASSERT_TRUE(RequestScreenshot(c.file.string(), Time::frameCount() + c.afterFrames));
    Frames(10);
    EXPECT_FALSE(ReportUnwrittenScreenshots());
    EXPECT_EQ(log.Count(LogType::Error, c.line), 1) << (log.Entries().empty() ? "" : log.Entries().back().text);
    EXPECT_FALSE(std::filesystem::exists(c.file));
    EXPECT_TRUE(ReportUnwrittenScreenshots()) << "reported requests are forgotten";
  }
}

}  // namespace
}  // namespace tf
