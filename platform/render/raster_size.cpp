#include "platform/render/raster_size.h"

#include <algorithm>
#include <cmath>

#include "platform/render/graphics.h"

namespace tf {
namespace {

// The uniform scale from image units to pixels that covers `drawn` on both axes.
float ScaleOf(Vector2 natural, Vector2 drawn) { return std::max(drawn.x / natural.x, drawn.y / natural.y); }

PixelSize AtScale(Vector2 natural, float scale) {
  return {std::max(1, static_cast<int>(std::ceil(natural.x * scale - 1e-3f))),
          std::max(1, static_cast<int>(std::ceil(natural.y * scale - 1e-3f)))};
}

}  // namespace

PixelSize RasterSizeFor(Vector2 natural, Vector2 drawn, PixelSize held, float maxSide) {
  if (!(natural.x > 0) || !(natural.y > 0)) return held;
  float wanted = ScaleOf(natural, drawn);
  if (!(wanted > 0) || !std::isfinite(wanted)) wanted = 1;
  const float cap = std::min(maxSide / natural.x, maxSide / natural.y);
  const float floor = std::min(1.0f, MinRasterSide / std::max(natural.x, natural.y));
  if (!held.empty()) {
    const float heldScale = ScaleOf(natural, {static_cast<float>(held.width), static_cast<float>(held.height)});
    // A raster at the cap is as good as this image gets, however large it is drawn.
    if (wanted <= heldScale * RasterGrowthTolerance || heldScale >= cap * (1 - 1e-3f)) return held;
    return AtScale(natural, std::min(cap, wanted * RasterGrowthHeadroom));
  }
  return AtScale(natural, std::min(cap, std::max(floor, wanted)));
}

Vector2 DrawnTextureSpan(const Vertex2D* vertices, int count, const int* indices, int indexCount) {
  Vector2 span;
  const int corners = indices ? indexCount : count;
  for (int i = 0; i + 2 < corners; i += 3) {
    const Vertex2D& a = vertices[indices ? indices[i] : i];
    const Vertex2D& b = vertices[indices ? indices[i + 1] : i + 1];
    const Vertex2D& c = vertices[indices ? indices[i + 2] : i + 2];
    // The triangle's map from texture to drawing: its columns are how far one whole texture
    // width (u) and height (v) stretch on the target.
    const Vector2 e1 = b.position - a.position, e2 = c.position - a.position;
    const Vector2 f1 = b.uv - a.uv, f2 = c.uv - a.uv;
    const float det = f1.x * f2.y - f2.x * f1.y;
    if (std::abs(det) < 1e-9f) continue;  // a line of texels (or none) says nothing about area
    const Vector2 alongU = (e1 * f2.y - e2 * f1.y) / det;
    const Vector2 alongV = (e2 * f1.x - e1 * f2.x) / det;
    span.x = std::max(span.x, alongU.Magnitude());
    span.y = std::max(span.y, alongV.Magnitude());
  }
  return span;
}

}  // namespace tf
