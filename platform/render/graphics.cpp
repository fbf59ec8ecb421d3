#include "platform/render/graphics.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/input/sdl_input.h"
#include "platform/render/animation.h"
#include "platform/render/animation_module.h"
#include "platform/render/animator.h"
#include "platform/render/overlays.h"
#include "platform/render/particle_system.h"
#include "platform/render/raster_size.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/render/window_events.h"

namespace tf {
namespace {

struct Target {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // offscreen only
  std::uint64_t generation = 0;
  std::uint64_t frame = 0;
  bool videoStarted = false;
  std::vector<SDL_Vertex> scratch;
} target;

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

void Submit(SDL_Texture* texture, const Vertex2D* vertices, int count, const int* indices, int indexCount) {
  auto& out = target.scratch;
  out.resize(count);
  for (int i = 0; i < count; ++i)
    out[i] = {{vertices[i].position.x, vertices[i].position.y}, ToSdl(vertices[i].color),
              {vertices[i].uv.x, vertices[i].uv.y}};
  SDL_RenderGeometry(target.renderer, texture, out.data(), count, indices, indexCount);
}

void FillFan(Vector2 centre, const std::vector<Vector2>& outline, Color color) {
  std::vector<Vertex2D> v;
  v.reserve(outline.size() * 3);
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vector2& a = outline[i];
    const Vector2& b = outline[(i + 1) % outline.size()];
    v.push_back({centre, color, {}});
    v.push_back({a, color, {}});
    v.push_back({b, color, {}});
  }
  Graphics::DrawTriangles(nullptr, v.data(), static_cast<int>(v.size()));
}

// The asked size, shrunk (keeping its shape) to fit the display's usable area: a portrait window
// taller than a laptop screen would run off it.
void FitToDisplay(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const double room = 0.95;  // leave the window's frame and title bar on screen
  const double scale = std::min({1.0, usable.w * room / width, usable.h * room / height});
  width = static_cast<int>(width * scale);
  height = static_cast<int>(height * scale);
}

// The module that pumps a window's events, below; it sleeps while there is no window.
void WakeWindowEvents();

}  // namespace

bool Graphics::OpenWindow(const WindowOptions& options) {
  Close();
  if (!target.videoStarted) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Debug::LogError(std::string("Graphics: cannot start video: ") + SDL_GetError());
      return false;
    }
    target.videoStarted = true;
  }
  int width = options.width, height = options.height;
  FitToDisplay(width, height);
  target.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!target.window) {
    Debug::LogError(std::string("Graphics: cannot open a window: ") + SDL_GetError());
    return false;
  }
  target.renderer = SDL_CreateRenderer(target.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!target.renderer) target.renderer = SDL_CreateRenderer(target.window, -1, SDL_RENDERER_SOFTWARE);
  if (!target.renderer) {
    Debug::LogError(std::string("Graphics: cannot create a renderer: ") + SDL_GetError());
    SDL_DestroyWindow(target.window);
    target.window = nullptr;
    return false;
  }
  // Letterboxing keeps the portrait layout intact whatever shape the window is dragged to.
  SDL_RenderSetLogicalSize(target.renderer, Screen::width(), Screen::height());
  SDL_SetRenderDrawBlendMode(target.renderer, SDL_BLENDMODE_BLEND);
  ++target.generation;
  WakeWindowEvents();
  return true;
}

bool Graphics::OpenOffscreen() {
  Close();
  target.surface = SDL_CreateRGBSurfaceWithFormat(0, Screen::width(), Screen::height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target.surface) {
    Debug::LogError(std::string("Graphics: cannot allocate the offscreen surface: ") + SDL_GetError());
    return false;
  }
  target.renderer = SDL_CreateSoftwareRenderer(target.surface);
  if (!target.renderer) {
    Debug::LogError(std::string("Graphics: cannot create the software renderer: ") + SDL_GetError());
    SDL_FreeSurface(target.surface);
    target.surface = nullptr;
    return false;
  }
  SDL_SetRenderDrawBlendMode(target.renderer, SDL_BLENDMODE_BLEND);
  ++target.generation;
  return true;
}

void Graphics::Close() {
  if (target.renderer) SDL_DestroyRenderer(target.renderer);
  if (target.window) SDL_DestroyWindow(target.window);
  if (target.surface) SDL_FreeSurface(target.surface);
  target.renderer = nullptr;
  target.window = nullptr;
  target.surface = nullptr;
  ++target.generation;
}

bool Graphics::IsOpen() { return target.renderer != nullptr; }
bool Graphics::IsWindow() { return target.window != nullptr; }
std::uint64_t Graphics::generation() { return target.generation; }
std::uint64_t Graphics::frame() { return target.frame; }
SDL_Renderer* Graphics::sdl() { return target.renderer; }
SDL_Window* Graphics::window() { return target.window; }

void Graphics::Clear(Color color) {
  if (!target.renderer) return;
  ++target.frame;
  SDL_Color c = ToSdl(color);
  SDL_RenderSetClipRect(target.renderer, nullptr);
  SDL_SetRenderDrawColor(target.renderer, c.r, c.g, c.b, 255);
  SDL_RenderClear(target.renderer);
}

void Graphics::Present() {
  if (target.renderer && target.window) SDL_RenderPresent(target.renderer);
}

void Graphics::DrawTriangles(Texture* texture, const Vertex2D* vertices, int count, const int* indices,
                             int indexCount) {
  if (!target.renderer || count < 3) return;
  SDL_Texture* t = nullptr;
  if (texture) {
    // A window scales the logical screen to its real pixels, which is what a texture must fill.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(target.renderer, &sx, &sy);
    const Vector2 span = DrawnTextureSpan(vertices, count, indices, indexCount);
    t = texture->Upload({span.x * std::max(sx, sy), span.y * std::max(sx, sy)});
  }
  if (texture && !t) return;
  Submit(t, vertices, count, indices, indexCount);
}

void Graphics::FillRect(float x, float y, float w, float h, Color color) {
  if (!target.renderer || w <= 0 || h <= 0) return;
  Vertex2D v[4] = {{{x, y}, color, {}}, {{x + w, y}, color, {}}, {{x + w, y + h}, color, {}}, {{x, y + h}, color, {}}};
  static const int quad[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(nullptr, v, 4, quad, 6);
}

void Graphics::FillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
  if (!target.renderer || w <= 0 || h <= 0) return;
  float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
  if (r <= 0.5f) return FillRect(x, y, w, h, color);
  // A cross of three rectangles and four small corner fans: the software rasteriser walks each
  // triangle's bounding box, so long thin fan triangles across a big panel would cost dearly.
  // Shared edges use identical coordinates so translucent panels show no seams.
  std::vector<Vertex2D> v;
  auto tri = [&](Vector2 p, Vector2 q, Vector2 t) {
    v.push_back({p, color, {}});
    v.push_back({q, color, {}});
    v.push_back({t, color, {}});
  };
  auto rect = [&](float x0, float y0, float x1, float y1) {
    tri({x0, y0}, {x1, y0}, {x1, y1});
    tri({x0, y0}, {x1, y1}, {x0, y1});
  };
  float l = x + r, rr = x + w - r, t = y + r, b = y + h - r;
  rect(l, y, rr, y + h);
  rect(x, t, l, b);
  rect(rr, t, x + w, b);
  int steps = std::clamp(static_cast<int>(r / 4), 2, 12);
  const Vector2 centres[4] = {{l, t}, {rr, t}, {rr, b}, {l, b}};
  // Each corner's arc runs from the point on its side strip to the point on the middle rect.
  const Vector2 ends[4][2] = {{{x, t}, {l, y}}, {{rr, y}, {x + w, t}}, {{x + w, b}, {rr, y + h}}, {{l, y + h}, {x, b}}};
  for (int corner = 0; corner < 4; ++corner) {
    float start = Pi + corner * Pi * 0.5f;
    Vector2 c = centres[corner], previous = ends[corner][0];
    for (int k = 1; k <= steps; ++k) {
      float angle = start + (Pi * 0.5f) * k / steps;
      Vector2 next = k == steps ? ends[corner][1] : Vector2{c.x + std::cos(angle) * r, c.y + std::sin(angle) * r};
      tri(c, previous, next);
      previous = next;
    }
  }
  DrawTriangles(nullptr, v.data(), static_cast<int>(v.size()));
}

void Graphics::FillCircle(Vector2 centre, float radius, Color color) {
  if (!target.renderer || radius <= 0) return;
  int steps = std::clamp(static_cast<int>(radius), 12, 64);
  std::vector<Vector2> outline;
  for (int i = 0; i < steps; ++i) {
    float a = 2 * Pi * i / steps;
    outline.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
  }
  FillFan(centre, outline, color);
}

void Graphics::DrawQuad(Texture* texture, const Vector2 corners[4], const float uv[4], Color color) {
  Vertex2D v[4] = {{corners[0], color, {uv[0], uv[1]}},
                   {corners[1], color, {uv[2], uv[1]}},
                   {corners[2], color, {uv[2], uv[3]}},
                   {corners[3], color, {uv[0], uv[3]}}};
  static const int quad[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, v, 4, quad, 6);
}

namespace {

// Cut points of [a, b] at whole numbers, as fractions 0..1 of the range, with the texture
// coordinate to use on each side of each piece.
struct Cut {
  float t0, t1, c0, c1;
};
void Cuts(float a, float b, std::vector<Cut>& out) {
  out.clear();
  if (a == b) return;
  float lo = std::min(a, b), hi = std::max(a, b);
  float cell = std::floor(lo);
  float x = lo;
  while (x < hi - 1e-6f) {
    float next = std::min(cell + 1, hi);
    float t0 = (x - a) / (b - a), t1 = (next - a) / (b - a);
    out.push_back({t0, t1, x - cell, next - cell});
    x = next;
    cell += 1;
  }
}

// Keeps the part of each piece within [lo, hi] of the range (a mirrored piece runs from its
// high end), its texture coordinates moved with it; pieces wholly outside go.
void Clip(std::vector<Cut>& cuts, float lo, float hi) {
  std::erase_if(cuts, [&](Cut& c) {
    const float from = std::clamp(c.t0, lo, hi), to = std::clamp(c.t1, lo, hi);
    if (from == to) return true;
    const float perT = (c.c1 - c.c0) / (c.t1 - c.t0);
    c = {from, to, c.c0 + (from - c.t0) * perT, c.c0 + (to - c.t0) * perT};
    return false;
  });
}

// The fractions 0..1 of [a, b] that fall within 0..limit.
std::pair<float, float> Within(float a, float b, float limit) {
  if (a == b) return {0, 1};
  const float p = (0 - a) / (b - a), q = (limit - a) / (b - a);
  return {std::clamp(std::min(p, q), 0.0f, 1.0f), std::clamp(std::max(p, q), 0.0f, 1.0f)};
}

template <class T>
T Bilinear(const T q[4], float s, float t) {
  // q: top-left, top-right, bottom-right, bottom-left; s across (u), t down (v).
  auto lerp = [](const T& x, const T& y, float f) { return x + (y - x) * f; };
  return lerp(lerp(q[0], q[1], s), lerp(q[3], q[2], s), t);
}
Color BilinearColor(const Color q[4], float s, float t) {
  Color top = Color::Lerp(q[0], q[1], s), bottom = Color::Lerp(q[3], q[2], s);
  return Color::Lerp(top, bottom, t);
}

}  // namespace

void Graphics::DrawQuadWrapped(Texture* texture, const Vector2 corners[4], float u0, float v0, float u1, float v1,
                               const Color colors[4]) {
  if (!target.renderer) return;
  std::vector<Cut> us, vs;
  Cuts(u0, u1, us);
  Cuts(v0, v1, vs);
  // An upright quad is cut to the screen: a software target scales a picture that runs past its
  // edges into a scratch copy of the whole first, a screenful or more a frame for a background.
  // The software target maps the cut to whole texels, which moves a sprite's raster (made at
  // about the size drawn) by at most a pixel. One wholly off the screen is drawn as it is, so
  // its texture still counts as drawn.
  if (corners[0].y == corners[1].y && corners[3].y == corners[2].y && corners[0].x == corners[3].x &&
      corners[1].x == corners[2].x) {
    const auto [s0, s1] = Within(corners[0].x, corners[1].x, static_cast<float>(Screen::width()));
    const auto [t0, t1] = Within(corners[0].y, corners[3].y, static_cast<float>(Screen::height()));
    if (s0 < s1 && t0 < t1) {
      Clip(us, s0, s1);
      Clip(vs, t0, t1);
    }
  }
  std::vector<Vertex2D> v;
  v.reserve(us.size() * vs.size() * 6);
  for (const Cut& cu : us)
    for (const Cut& cv : vs) {
      float s0 = cu.t0, s1 = cu.t1, t0 = cv.t0, t1 = cv.t1;
      Vertex2D q[4] = {{Bilinear(corners, s0, t0), BilinearColor(colors, s0, t0), {cu.c0, cv.c0}},
                       {Bilinear(corners, s1, t0), BilinearColor(colors, s1, t0), {cu.c1, cv.c0}},
                       {Bilinear(corners, s1, t1), BilinearColor(colors, s1, t1), {cu.c1, cv.c1}},
                       {Bilinear(corners, s0, t1), BilinearColor(colors, s0, t1), {cu.c0, cv.c1}}};
      for (int i : {0, 1, 2, 0, 2, 3}) v.push_back(q[i]);
    }
  DrawTriangles(texture, v.data(), static_cast<int>(v.size()));
}

void Graphics::SetClip(float x, float y, float w, float h) {
  if (!target.renderer) return;
  SDL_Rect r{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), static_cast<int>(std::ceil(w)),
             static_cast<int>(std::ceil(h))};
  SDL_RenderSetClipRect(target.renderer, &r);
}

void Graphics::ClearClip() {
  if (target.renderer) SDL_RenderSetClipRect(target.renderer, nullptr);
}

Vector2 Graphics::ToDraw(Vector2 screen) { return {screen.x, Screen::height() - screen.y}; }

SDL_Surface* Graphics::CaptureSurface() {
  if (!target.renderer) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, Screen::width(), Screen::height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  if (target.surface) {
    SDL_BlitSurface(target.surface, nullptr, out, nullptr);
    return out;
  }
  // The window's output is in real pixels; read it back and scale to the logical screen.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(target.renderer, &w, &h);
  SDL_Surface* real = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect viewport;
  SDL_RenderGetViewport(target.renderer, &viewport);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(target.renderer, &sx, &sy);
  SDL_RenderSetLogicalSize(target.renderer, 0, 0);
  SDL_RenderReadPixels(target.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, real->pixels, real->pitch);
  SDL_RenderSetLogicalSize(target.renderer, Screen::width(), Screen::height());
  SDL_Rect source{static_cast<int>(viewport.x * sx), static_cast<int>(viewport.y * sy),
                  static_cast<int>(viewport.w * sx), static_cast<int>(viewport.h * sy)};
  SDL_BlitScaled(real, &source, out, nullptr);
  SDL_FreeSurface(real);
  return out;
}

Pixel Graphics::ReadPixel(int x, int y) {
  if (!target.surface) {
    SDL_Surface* copy = CaptureSurface();
    if (!copy) return {};
    Pixel p;
    if (x >= 0 && y >= 0 && x < copy->w && y < copy->h) {
      Uint32 v = static_cast<Uint32*>(copy->pixels)[y * (copy->pitch / 4) + x];
      SDL_GetRGBA(v, copy->format, &p.r, &p.g, &p.b, &p.a);
    }
    SDL_FreeSurface(copy);
    return p;
  }
  SDL_Surface* s = target.surface;
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
  Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  Pixel p;
  SDL_GetRGBA(v, s->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

bool Graphics::SavePNG(const std::string& file) {
  SDL_Surface* copy = CaptureSurface();
  if (!copy) {
    Debug::LogError("Graphics: nothing is open to take a screenshot of " + file);
    return false;
  }
  bool ok = IMG_SavePNG(copy, file.c_str()) == 0;
  if (!ok) Debug::LogError("Graphics: cannot write " + file + ": " + IMG_GetError());
  SDL_FreeSurface(copy);
  return ok;
}

// The render module lives beside Graphics so that every program that draws links it in. It
// pumps the window's events first thing in the frame, runs clips, animators and particles in
// the animation phase, and draws the frame in the render phase: camera background, world
// renderers in order, then the screen passes (UI canvases, OnGUI, overlays), then any
// screenshot that is due.
namespace {

struct Shot {
  std::string file;
  int frame;
};

struct State {
  std::function<void(const SDL_Event&)> listener;
  std::vector<Shot> shots;
  std::vector<Shot> failed;
} state;

bool ShotDue() {
  return std::any_of(state.shots.begin(), state.shots.end(),
                     [](const Shot& s) { return s.frame <= Time::frameCount(); });
}

// Writes the shots that are due from what was just drawn; a shot that cannot be written is kept
// for the report rather than retried every frame.
void WriteDueShots(bool drawn) {
  auto due = [](const Shot& s) { return s.frame <= Time::frameCount(); };
  for (const Shot& s : state.shots)
    if (due(s) && !(drawn && Graphics::SavePNG(s.file))) state.failed.push_back(s);
  state.shots.erase(std::remove_if(state.shots.begin(), state.shots.end(), due), state.shots.end());
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: Application::NotifyFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Application::NotifyFocus(false); break;
    case SDL_WINDOWEVENT_MINIMIZED: Application::NotifyPause(true); break;
    case SDL_WINDOWEVENT_RESTORED:
      if (Application::isPaused()) Application::NotifyPause(false);
      break;
    default: break;
  }
}

class RenderModule final : public EngineModule {
 public:
  RenderModule() : EngineModule(900, PhasesOf<RenderModule>()) {}

  void Startup() override {
    state.shots.clear();
    state.failed.clear();
    if (!Engine::IsHeadless() && !Graphics::IsOpen()) Graphics::OpenWindow();
  }
  void Shutdown() override { Graphics::Close(); }

  void Render() override {
    // A headless frame with no shot waiting has nothing to draw on: only the passes that keep
    // logic run.
    if (state.shots.empty() && !Graphics::IsOpen()) {
      Overlays::RunAll(false);
      return;
    }
    DrawFrame();
  }

 private:
  [[gnu::noinline]] static void DrawFrame() {
    // Drawing keeps no state from one frame to the next, so a target opened for one frame shows
    // exactly what a target open all along would show on it.
    const bool shotDue = ShotDue();
    const bool openedForShot = shotDue && !Graphics::IsOpen() && Graphics::OpenOffscreen();
    const bool drawing = Graphics::IsOpen();
    if (drawing) {
      Camera* camera = Camera::main();
      Graphics::Clear(camera ? camera->backgroundColor : Color::Black());
      if (camera) {
        RenderView view{camera, Screen::height() / (2 * camera->orthographicSize)};
        for (Renderer* r : Renderer::Sorted()) r->Draw(view);
      }
    }
    Overlays::RunAll(drawing);
    if (shotDue) WriteDueShots(drawing);
    if (openedForShot) Graphics::Close();
    Graphics::Present();
  }
};
RenderModule module;

// The window's events, polled from SDL every frame while a window is up; OpenWindow wakes it.
class WindowEventsModule final : public EngineModule {
 public:
  WindowEventsModule() : EngineModule(900, PhasesOf<WindowEventsModule>()) {}
  void PlatformEvents() override {
    if (!Graphics::IsWindow()) return SleepIfIdle([] { return !Graphics::IsWindow(); });
    WindowEvents::Pump();
  }
};
WindowEventsModule windowEventsModule;

// Clip players, animators and particle systems; asleep while none plays or exists.
class AnimationModule final : public EngineModule {
 public:
  AnimationModule() : EngineModule(900, PhasesOf<AnimationModule>()) {}
  void Animation() override {
    if (Idle()) return SleepIfIdle(&Idle);
    tf::Animation::TickAll(Time::deltaTime());
    Animator::TickAll(Time::deltaTime());
    ParticleSystem::SimulateAll(Time::deltaTime());
  }

 private:
  static bool Idle() { return !tf::Animation::AnyPlaying() && !Animator::AnyListed() && !ParticleSystem::AnyListed(); }
};
AnimationModule animationModule;

void WakeWindowEvents() { windowEventsModule.Wake(); }

}  // namespace

void WindowEvents::SetEventListener(std::function<void(const SDL_Event&)> listener) {
  state.listener = std::move(listener);
}

void WakeAnimationModule() { animationModule.Wake(); }

void WindowEvents::Pump() {
  if (!Graphics::IsWindow()) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (state.listener) state.listener(e);
    // With a logical size set, SDL reports mouse positions in logical pixels already.
    FeedSdlEvent(e, Screen::width(), Screen::height());
    switch (e.type) {
      case SDL_QUIT: Application::Quit(); break;
      // The desktop's way out of a full-window game, where a phone has its home button.
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) Application::Quit();
        break;
      case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
      case SDL_APP_WILLENTERBACKGROUND: Application::NotifyPause(true); break;
      case SDL_APP_DIDENTERFOREGROUND: Application::NotifyPause(false); break;
      default: break;
    }
  }
}

bool RequestScreenshot(const std::string& file, int frame) {
  // Proves now, while the caller can still give up, that the due frame will have a target.
  if (!Graphics::IsOpen()) {
    if (!Graphics::OpenOffscreen()) return false;
    Graphics::Close();
  }
  state.shots.push_back({file, frame});
  return true;
}

bool ReportUnwrittenScreenshots() {
  for (const Shot& s : state.shots)
    Debug::LogError("Screenshot " + s.file + " was not written: frame " + std::to_string(s.frame) +
                    " never came, the run ended at frame " + std::to_string(Time::frameCount()));
  for (const Shot& s : state.failed)
    Debug::LogError("Screenshot " + s.file + " of frame " + std::to_string(s.frame) + " could not be written");
  const bool allWritten = state.shots.empty() && state.failed.empty();
  state.shots.clear();
  state.failed.clear();
  return allWritten;
}

}  // namespace tf
