#pragma once
// UI tests: an offscreen target, a canvas at the logical screen's size and a scripted pointer.

#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/graphics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "tests/support/engine_fixture.h"

namespace tf::testing {

class UITest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(Graphics::OpenOffscreen());
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    EventSystem::SetPointerSource([this] {
      PointerSample s = next;
      next.pressed = next.released = false;
      return s;
    });
  }
  void TearDown() override {
    EventSystem::SetPointerSource(nullptr);
    EngineTest::TearDown();
  }

  /// A child of `parent` (the canvas when null) with a RectTransform placed at `center`
  /// (Screen coordinates, from the canvas's bottom-left corner) and `size`.
  GameObject* Element(const char* name, Vector2 center, Vector2 size, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetParent(&(parent ? parent : canvasObject)->transform(), false);
    auto& r = RectTransform::Of(*o);
    r.anchorMin = r.anchorMax = {0, 0};
    r.anchoredPosition = center;
    r.sizeDelta = size;
    return o;
  }
  Image* Panel(const char* name, Vector2 center, Vector2 size, Color color, GameObject* parent = nullptr) {
    auto* image = Element(name, center, size, parent)->AddComponent<Image>();
    image->color = color;
    return image;
  }

  /// Press and release at a Screen point, one frame each.
  void Tap(Vector2 at) {
    Press(at);
    Release(at);
  }
  void Press(Vector2 at) {
    next = {at, true, true, false};
    Frames(1);
  }
  void MoveTo(Vector2 at) {
    next.position = at;
    Frames(1);
  }
  void Release(Vector2 at) {
    next = {at, false, false, true};
    Frames(1);
  }

  /// Pixel at a Screen point (bottom-left origin).
  static Pixel At(Vector2 screen) {
    Vector2 d = Graphics::ToDraw(screen);
    return Graphics::ReadPixel(static_cast<int>(d.x), static_cast<int>(d.y));
  }

  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  PointerSample next;
};

inline constexpr Color RedColor{1, 0, 0, 1};
inline constexpr Color BlueColor{0, 0, 1, 1};
inline constexpr Pixel RedPixel{255, 0, 0, 255};
inline constexpr Pixel BluePixel{0, 0, 255, 255};
inline constexpr Pixel BlackPixel{0, 0, 0, 255};

}  // namespace tf::testing

namespace tf {
inline void PrintTo(const Pixel& p, std::ostream* os) {
  *os << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}
}  // namespace tf
