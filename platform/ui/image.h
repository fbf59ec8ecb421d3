#pragma once
// Image: a sprite (or, without one, a flat rectangle with optional round corners) stretched over
// its rectangle. A Filled image shows only `fillAmount` of itself: a horizontal or vertical
// share from its origin edge, or a radial sweep about its centre.

#include "platform/ui/graphic.h"

namespace tf {

class Sprite;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
  static constexpr int OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1;
  static constexpr int Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3;

  const Sprite* sprite = nullptr;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  /// Share shown when Filled, clamped to 0..1.
  float fillAmount = 1;
  bool fillClockwise = true;
  /// Round corners in canvas units, for sprite-less panels and buttons.
  float cornerRadius = 0;
  /// Fits the sprite inside the rectangle keeping its proportions.
  bool preserveAspect = false;

  void Draw(const UIRect& rect) override;

 private:
  void DrawRadial(const UIRect& rect, float amount);
};

}  // namespace tf
