#pragma once
// What the stand-ins' on-screen views share in their tests: an offscreen frame, pixel helpers
// and taps fed through the input module at drawing coordinates (top-left origin), as the
// window and replays press them.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "platform/engine/camera.h"
#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/services/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace tf {

inline void PrintTo(const Pixel& p, std::ostream* os) {
  *os << "rgba(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}

namespace testing {

inline Pixel Of(Color c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(v * 255 + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

/// Counts the presses that reach the world's colliders.
class PressCounter : public Behaviour {
 public:
  void OnMouseDown() override { ++downs; }
  int downs = 0;
};

class OverlayViewTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ServiceSettings::Reset();
    ASSERT_TRUE(Graphics::OpenOffscreen());
  }
  void TearDown() override {
    Graphics::Close();
    ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  /// Press and release at a drawing point within one frame.
  void Tap(float x, float y) {
    Vector2 screen{x, Screen::height() - y};
    Input::Feed({PointerPhase::Down, screen});
    Input::Feed({PointerPhase::Up, screen});
    Frames(1);
  }
};

}  // namespace testing
}  // namespace tf
