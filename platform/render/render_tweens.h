#pragma once
// Tweens of what a sprite renderer shows: its tint colour and its alpha.
//
//   RenderTweens::Fade(*screen, 1, 0.4f);                       // fade a full-screen sprite in
//   RenderTweens::ToColor(*blob, Color::Red(), 0.3f).SetEase(Ease::Linear);
//
// Each tween's target is the renderer, so Tweens::Kill(&renderer) ends the renderer's tweens and
// Tweens::Kill(&renderer.gameObject()) ends them with every other tween of the object. Destroying
// the renderer or its object ends them silently, without a completion callback. The rules of
// Tweens (timing, easing, loops, callbacks) apply unchanged. Main thread only.

#include "platform/engine/math.h"
#include "platform/tween/tween.h"

namespace tf {

class SpriteRenderer;

class RenderTweens {
 public:
  /// Drives the renderer's tint colour, alpha included, to `end` over `duration` seconds.
  static Tween ToColor(SpriteRenderer& renderer, Color end, float duration);
  /// Drives only the tint's alpha (0 transparent, 1 opaque) to `alpha`; the other channels stay
  /// free for other tweens or code.
  static Tween Fade(SpriteRenderer& renderer, float alpha, float duration);
};

}  // namespace tf
