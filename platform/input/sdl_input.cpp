/*
 * Maps SDL mouse, wheel and finger events onto Input::Feed and Input::FeedScroll, dividing mouse
 * pixels by the given size first so that mouse and touch share one conversion to the logical
 * screen.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include "platform/engine/camera.h"
#include "platform/input/input.h"

namespace tf {
namespace {

// SDL puts the origin at the top left; the logical screen has it at the bottom left.
Vector2 FromNormalised(float x, float y) {
  // On a screen 600 high, y = 0.25 from the top becomes 0.75 * 600 = 450 from the bottom.
  return {x * Screen::width(), (1.0f - y) * Screen::height()};
}

}  // namespace

bool FeedSdlEvent(const SDL_Event& e, int width, int height) {
  // Width and height are divisors below; without a usable size every event is turned down, touches
  // and wheel included.
  if (width <= 0 || height <= 0) return false;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      Input::Feed({e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                   FromNormalised(static_cast<float>(e.button.x) / width, static_cast<float>(e.button.y) / height)});
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      Input::Feed({PointerPhase::Move,
                   FromNormalised(static_cast<float>(e.motion.x) / width, static_cast<float>(e.motion.y) / height)});
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // With the flipped direction SDL reports both axes with the opposite sign, so both are
      // turned back.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::FeedScroll({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                           : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                    : PointerPhase::Move;
      Input::Feed({phase, FromNormalised(e.tfinger.x, e.tfinger.y), static_cast<long long>(e.tfinger.fingerId)});
      return true;
    }
    default:
      return false;
  }
}

}  // namespace tf
