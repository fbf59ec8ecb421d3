#pragma once
// Offscreen rendering for render tests: a camera that maps one world unit to 100 logical
// pixels, centred on the origin, and pixel helpers that read the last drawn frame.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/render/graphics.h"
#include "platform/render/texture.h"
#include "tests/support/engine_fixture.h"

namespace tf::testing {

class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(Graphics::OpenOffscreen());
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 0, -10});
    camera = eye->AddComponent<Camera>();
    camera->orthographicSize = Screen::height() / 200.0f;  // 100 px per world unit
    camera->backgroundColor = Color::Black();
  }

  /// The drawing pixel of a world point.
  static Vector2 PixelOf(Vector3 world) {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return Graphics::ToDraw({s.x, s.y});
  }
  static Pixel At(Vector3 world) {
    Vector2 p = PixelOf(world);
    return Graphics::ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  static Pixel AtScreen(float x, float yFromTop) {
    return Graphics::ReadPixel(static_cast<int>(x), static_cast<int>(yFromTop));
  }

  /// A w x h texture of one colour, owned by the test.
  std::unique_ptr<Texture> Solid(int w, int h, Pixel color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    return Texture::FromSurface("solid", s);
  }

  Camera* camera = nullptr;
};

inline constexpr Pixel Red{255, 0, 0, 255};
inline constexpr Pixel Blue{0, 0, 255, 255};
inline constexpr Pixel Green{0, 255, 0, 255};
inline constexpr Pixel Black{0, 0, 0, 255};
inline constexpr Pixel White{255, 255, 255, 255};

}  // namespace tf::testing

namespace tf {
inline void PrintTo(const Pixel& p, std::ostream* os) {
  *os << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}
}  // namespace tf
