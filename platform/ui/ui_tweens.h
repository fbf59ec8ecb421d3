#pragma once
// Tweens of UI elements: colour and alpha of any graphic, the fill of an image, the anchored
// position of a rect transform, and text typed into a Text.
//
//   UITweens::FillAmount(*bar, 1, 6).OnComplete([] { SceneManager::LoadScene("Gameplay"); });
//   UITweens::AnchorPosY(*panel, 360, 0.4f);
//   UITweens::Typewriter(*caption, "Pull the <b>tooth</b> out!", 0.5f);
//
// Each tween's target is the component it drives, so Tweens::Kill(&component) ends that
// component's tweens and Tweens::Kill(&component.gameObject()) ends them with every other tween
// of the object. Destroying the component or its object ends them silently, without a
// completion callback. The rules of Tweens (timing, easing, loops, callbacks) apply unchanged.
// Main thread only.

#include <string>

#include "platform/engine/math.h"
#include "platform/tween/tween.h"

namespace tf {

class Graphic;
class Image;
class RectTransform;
class Text;

class UITweens {
 public:
  /// Drives the graphic's colour, alpha included, to `end` over `duration` seconds.
  static Tween ToColor(Graphic& graphic, Color end, float duration);
  /// Drives only the colour's alpha (0 transparent, 1 opaque); the other channels stay free.
  static Tween Fade(Graphic& graphic, float alpha, float duration);
  /// Drives the image's fillAmount (the share shown when Filled) to `end`, 0..1.
  static Tween FillAmount(Image& image, float end, float duration);
  /// Drives the anchored position (canvas units) to `end` on both axes.
  static Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);
  /// Drives the anchored x alone; y stays free for other tweens or code.
  static Tween AnchorPosX(RectTransform& rect, float end, float duration);
  /// Drives the anchored y alone; x stays free for other tweens or code.
  static Tween AnchorPosY(RectTransform& rect, float end, float duration);
  /// Types `value` into the text's `text` over `duration` seconds, as Tweens::Typewriter does:
  /// in order, from "" at the first step. When the Text renders rich text (its `richText` at
  /// this call), tags take no time and are never shown cut in half or left open; otherwise
  /// they are typed as ordinary characters.
  static Tween Typewriter(Text& text, std::string value, float duration);
};

}  // namespace tf
