// Cost of drawing a full game frame offscreen against drawing the same textured quads with SDL
// directly, on the same software renderer in the same run.
//
//   BM_RenderFrame        one headless engine frame: 300 sprites over 4 sorting orders and
//                         various depths, 20 ten-point lines, and a full UI canvas (a panel,
//                         24 buttons with captions, a filled bar, a radial timer, a title)
//   BM_BareSdlQuads       the baseline: clear, then the same 300 sprite quads, the lines' 180
//                         segment quads and the canvas's quads, each through SDL_RenderGeometry
//                         with precomputed vertices and no sorting, layout or text
//   BM_RenderFrameFileSprite  the BM_RenderFrame scene with its sprites and images drawn from
//                         an SVG of the content, whose pixels are made on the first frame at
//                         the size drawn, in turns with the same scene over an in-memory
//                         texture: ratio = file sprite frame / in-memory frame; rasterised
//                         counts the SVG's rasterisations after its first frame (0 expected)

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/transform.h"
#include "platform/render/graphics.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

constexpr int Sprites = 300, Lines = 20, LinePoints = 10, Buttons = 24;

SDL_Surface* Checker(int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      static_cast<Uint32*>(s->pixels)[y * size + x] =
          ((x / 8 + y / 8) % 2) ? SDL_MapRGBA(s->format, 255, 200, 60, 255) : SDL_MapRGBA(s->format, 60, 160, 230, 200);
  return s;
}

tf::Vector3 SpritePosition(int i) {
  return {static_cast<float>(i % 20) * 0.5f - 4.75f, static_cast<float>(i / 20) * 0.6f - 4.5f, static_cast<float>(i % 7)};
}

tf::RectTransform& Place(tf::GameObject* o, tf::GameObject* parent, tf::Vector2 center, tf::Vector2 size) {
  o->transform().SetParent(&parent->transform(), false);
  auto& r = tf::RectTransform::Of(*o);
  r.anchorMin = r.anchorMax = {0, 0};
  r.anchoredPosition = center;
  r.sizeDelta = size;
  return r;
}

void BuildScene(tf::Texture* texture, tf::Sprite* sprite) {
  tf::GameObject* eye = tf::GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform().SetPosition({0, 0, -10});
  eye->AddComponent<tf::Camera>();
  for (int i = 0; i < Sprites; ++i) {
    tf::GameObject* o = tf::GameObject::Create("sprite");
    o->transform().SetPosition(SpritePosition(i));
    o->transform().SetLocalEulerAngles({0, 0, static_cast<float>(i * 13 % 360)});
    auto* r = o->AddComponent<tf::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = i % 4;
  }
  for (int l = 0; l < Lines; ++l) {
    auto* line = tf::GameObject::Create("line")->AddComponent<tf::LineRenderer>();
    for (int p = 0; p < LinePoints; ++p)
      line->positions.push_back({-4.5f + p, -4.0f + l * 0.4f + std::sin(p * 0.7f + l) * 0.3f, 0});
    line->startWidth = 0.08f;
    line->endWidth = 0.02f;
    line->startColor = {1, 0.5f, 0.2f, 1};
    line->endColor = {0.2f, 0.6f, 1, 0.5f};
  }
  tf::GameObject* canvas = tf::GameObject::Create("Canvas");
  canvas->AddComponent<tf::Canvas>();
  tf::GameObject* panel = tf::GameObject::Create("panel");
  Place(panel, canvas, {540, 960}, {960, 1600});
  auto* back = panel->AddComponent<tf::Image>();
  back->cornerRadius = 36;
  back->color = {1, 0.97f, 0.93f, 0.95f};
  tf::GameObject* title = tf::GameObject::Create("title");
  Place(title, panel, {480, 1500}, {800, 120});
  auto* caption = title->AddComponent<tf::Text>();
  caption->text = "<b>Level 12</b> complete";
  caption->fontSize = 72;
  caption->alignment = tf::TextAnchor::MiddleCenter;
  for (int b = 0; b < Buttons; ++b) {
    tf::GameObject* o = tf::GameObject::Create("button");
    Place(o, panel, {180.0f + (b % 4) * 200, 1300.0f - (b / 4) * 170}, {170, 140});
    auto* image = o->AddComponent<tf::Image>();
    image->sprite = sprite;
    o->AddComponent<tf::Button>();
    tf::GameObject* label = tf::GameObject::Create("label");
    Place(label, o, {85, 70}, {170, 140});
    auto* text = label->AddComponent<tf::Text>();
    text->text = std::to_string(b + 1);
    text->fontSize = 56;
    text->alignment = tf::TextAnchor::MiddleCenter;
  }
  tf::GameObject* bar = tf::GameObject::Create("bar");
  Place(bar, panel, {480, 200}, {800, 60});
  auto* fill = bar->AddComponent<tf::Image>();
  fill->type = tf::ImageType::Filled;
  fill->fillAmount = 0.6f;
  tf::GameObject* timer = tf::GameObject::Create("timer");
  Place(timer, panel, {480, 80}, {120, 120});
  auto* radial = timer->AddComponent<tf::Image>();
  radial->sprite = sprite;
  radial->type = tf::ImageType::Filled;
  radial->fillMethod = tf::FillMethod::Radial360;
  radial->fillAmount = 0.7f;
}

void BM_RenderFrame(benchmark::State& state) {
  tf::Engine::Initialize({});
  if (!tf::Graphics::OpenOffscreen()) {
    state.SkipWithError("no offscreen target");
    return;
  }
  auto texture = tf::Texture::FromSurface("checker", Checker(64));
  tf::Sprite sprite("checker", texture.get(), {0, 0, 64, 64}, {0.5f, 0.5f}, 128);
  BuildScene(texture.get(), &sprite);
  tf::Engine::RunFrame();  // Start, first layout and caption textures
  for (auto _ : state) tf::Engine::RunFrame();
  state.SetItemsProcessed(state.iterations());
  tf::Engine::Shutdown();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

void BM_RenderFrameFileSprite(benchmark::State& state) {
  constexpr int Turn = 10;
  tf::Engine::Initialize({});
  tf::Application::SetContentPath(std::filesystem::path(__FILE__).parent_path().parent_path() / "content");
  tf::Texture* svg = tf::Texture::Load("sprites/levels/common/face_happy.svg");
  if (!svg || !tf::Graphics::OpenOffscreen()) {
    state.SkipWithError("no content sprite or no offscreen target");
    return;
  }
  auto texture = tf::Texture::FromSurface("checker", Checker(64));
  tf::Sprite memory("checker", texture.get(), {0, 0, 64, 64}, {0.5f, 0.5f}, 128);
  // The same world size as the in-memory sprite, so both are drawn over the same pixels.
  const tf::Vector2 size = svg->size();
  tf::Sprite file("file", svg, {0, 0, size.x, size.y}, {0.5f, 0.5f}, size.x / 0.5f);
  BuildScene(texture.get(), &memory);
  auto use = [](const tf::Sprite* sprite) {
    for (const auto& object : tf::SceneManager::GetActiveScene().objects()) {
      if (auto* r = object->GetComponent<tf::SpriteRenderer>()) r->sprite = sprite;
      if (auto* i = object->GetComponent<tf::Image>(); i && i->sprite) i->sprite = sprite;
    }
  };
  use(&file);
  tf::Engine::RunFrame();  // Start, first layout, caption textures and the SVG's pixels
  const std::uint64_t rasterised = tf::Texture::rasterisations();
  double fileSeconds = 0, memorySeconds = 0;
  auto frames = [](double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Turn; ++i) tf::Engine::RunFrame();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : state) {
    use(&file);
    frames(fileSeconds);
    use(&memory);
    frames(memorySeconds);
  }
  state.counters["ratio"] = fileSeconds / memorySeconds;
  state.counters["rasterised"] = static_cast<double>(tf::Texture::rasterisations() - rasterised);
  tf::Engine::Shutdown();
}
BENCHMARK(BM_RenderFrameFileSprite)->Unit(benchmark::kMillisecond);

void BM_BareSdlQuads(benchmark::State& state) {
  tf::Engine::Initialize({});
  tf::Graphics::OpenOffscreen();
  SDL_Renderer* renderer = tf::Graphics::sdl();
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, Checker(64));
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Same pixel sizes as the frame: 0.5-unit sprites at 192 px per unit, rotated as there.
  std::vector<SDL_Vertex> sprites, flat;
  auto quad = [](std::vector<SDL_Vertex>& out, float cx, float cy, float hw, float hh, float angle, SDL_Color c) {
    float cs = std::cos(angle), sn = std::sin(angle);
    const float corners[4][4] = {{-hw, -hh, 0, 0}, {hw, -hh, 1, 0}, {hw, hh, 1, 1}, {-hw, hh, 0, 1}};
    SDL_Vertex v[4];
    for (int k = 0; k < 4; ++k)
      v[k] = {{cx + corners[k][0] * cs - corners[k][1] * sn, cy + corners[k][0] * sn + corners[k][1] * cs}, c,
              {corners[k][2], corners[k][3]}};
    for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(v[k]);
  };
  const float ppu = 1920 / 10.0f;
  for (int i = 0; i < Sprites; ++i) {
    tf::Vector3 p = SpritePosition(i);
    quad(sprites, 540 + p.x * ppu, 960 - p.y * ppu, 48, 48, i * 13 * 3.14159f / 180, {255, 255, 255, 255});
  }
  for (int l = 0; l < Lines; ++l)
    for (int p = 0; p + 1 < LinePoints; ++p)
      quad(flat, 540 + (-4.0f + p) * ppu, 960 - (-4.0f + l * 0.4f) * ppu, ppu * 0.5f, 5, 0, {255, 128, 50, 255});
  std::vector<SDL_Vertex> ui;
  quad(flat, 540, 960, 480, 800, 0, {255, 247, 237, 242});
  for (int b = 0; b < Buttons; ++b) quad(ui, 120 + (b % 4) * 200.0f, 600 + (b / 4) * 170.0f, 85, 70, 0, {255, 255, 255, 255});
  quad(flat, 540, 1720, 240, 30, 0, {255, 255, 255, 255});
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 48, 76, 120, 255);
    SDL_RenderClear(renderer);
    SDL_RenderGeometry(renderer, texture, sprites.data(), static_cast<int>(sprites.size()), nullptr, 0);
    SDL_RenderGeometry(renderer, nullptr, flat.data(), static_cast<int>(flat.size()), nullptr, 0);
    SDL_RenderGeometry(renderer, texture, ui.data(), static_cast<int>(ui.size()), nullptr, 0);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  SDL_DestroyTexture(texture);
  tf::Engine::Shutdown();
}
BENCHMARK(BM_BareSdlQuads)->Unit(benchmark::kMillisecond);

}  // namespace
