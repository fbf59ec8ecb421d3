#pragma once
// How many pixels an image from a file is given. An image is rasterised the first time it is
// drawn, at the size it covers on the target, and again only when it is drawn well past that
// size: a scale tween or a slow zoom must not rasterise it every frame, so a raster that has to
// grow takes some room to grow into.

#include "platform/engine/math.h"

namespace tf {

struct Vertex2D;

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
  bool empty() const { return width <= 0 || height <= 0; }
};

/// A raster may be drawn this much larger than it is before it is made again.
inline constexpr float RasterGrowthTolerance = 1.1f;
/// A raster that grows is made this much larger than asked, so a growing sprite settles.
inline constexpr float RasterGrowthHeadroom = 1.25f;

/// A new raster's longer side is at least this many pixels (or the image's own size when that
/// is smaller), so a sprite that pops in from nothing is not made again at every step.
inline constexpr float MinRasterSide = 128;

/// The raster to hold for an image of `natural` size (image units) drawn across `drawn` target
/// pixels, given the raster `held` now (empty for none): `held` while it is large enough, else
/// a new size with the image's aspect, at most `maxSide` on a side. A zero `drawn` (nothing
/// known) asks for the image's own size.
PixelSize RasterSizeFor(Vector2 natural, Vector2 drawn, PixelSize held, float maxSide);

/// Target pixels the whole texture (0..1 in u and v) would span, across and down, as drawn by
/// these triangles (positions in drawing pixels; `indices` optional as for DrawTriangles):
/// the largest stretch of any triangle that maps a texture area; zero when none does.
Vector2 DrawnTextureSpan(const Vertex2D* vertices, int count, const int* indices, int indexCount);

}  // namespace tf
