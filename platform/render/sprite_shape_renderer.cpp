#include "platform/render/sprite_shape_renderer.h"

#include <algorithm>

#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace tf {
namespace {

Vector2 CatmullRom(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool Inside(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

std::vector<int> Triangulate(const std::vector<Vector2>& polygon) {
  int n = static_cast<int>(polygon.size());
  std::vector<int> out;
  if (n < 3) return out;
  float area = 0;
  for (int i = 0; i < n; ++i) area += polygon[i].x * polygon[(i + 1) % n].y - polygon[(i + 1) % n].x * polygon[i].y;
  std::vector<int> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = area >= 0 ? i : n - 1 - i;  // counter-clockwise
  // Ear clipping; a guard stops it on self-intersecting input rather than looping.
  int guard = 0;
  while (ring.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    int m = static_cast<int>(ring.size());
    for (int i = 0; i < m; ++i) {
      int a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
      if (Cross(polygon[a], polygon[b], polygon[c]) <= 0) continue;
      bool ear = true;
      for (int k = 0; k < m && ear; ++k) {
        int p = ring[k];
        if (p != a && p != b && p != c && Inside(polygon[p], polygon[a], polygon[b], polygon[c])) ear = false;
      }
      if (!ear) continue;
      out.insert(out.end(), {a, b, c});
      ring.erase(ring.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

std::vector<Vector2> SpriteShapeRenderer::SampleSpline() const {
  int n = static_cast<int>(controlPoints.size());
  std::vector<Vector2> out;
  if (n < 2) return out;
  auto at = [&](int i) {
    if (closed) return Vector2(controlPoints[((i % n) + n) % n]);
    return Vector2(controlPoints[std::clamp(i, 0, n - 1)]);
  };
  int spans = closed ? n : n - 1;
  int detail = std::max(1, splineDetail);
  for (int s = 0; s < spans; ++s)
    for (int k = 0; k < detail; ++k) out.push_back(CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), float(k) / detail));
  if (!closed) out.push_back(at(n - 1));
  return out;
}

void SpriteShapeRenderer::Draw(const RenderView& view) {
  std::vector<Vector2> local = SampleSpline();
  if (local.size() < 2) return;
  std::vector<Vector2> drawn(local.size());
  for (size_t i = 0; i < local.size(); ++i) drawn[i] = view.ToDraw(transform().TransformPoint(local[i]));

  Material* material = activeMaterial();
  if (closed && fill && local.size() >= 3) {
    Texture* texture = material ? material->mainTexture() : nullptr;
    Vector2 offset = material ? material->mainTextureOffset() : Vector2{};
    // The fill texture is stretched once over the shape's bounds (the texture offset slides it).
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vector2 p : local) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    Vector2 extent{std::max(hi.x - lo.x, 1e-3f), std::max(hi.y - lo.y, 1e-3f)};
    std::vector<Vertex2D> v(local.size());
    for (size_t i = 0; i < local.size(); ++i) {
      Vector2 uv{(local[i].x - lo.x) / extent.x + offset.x, 1 - (local[i].y - lo.y) / extent.y + offset.y};
      v[i] = {drawn[i], fillColor, uv};
    }
    std::vector<int> indices = Triangulate(local);
    Graphics::DrawTriangles(texture, v.data(), static_cast<int>(v.size()), indices.data(),
                            static_cast<int>(indices.size()));
  }

  if (edgeWidth <= 0) return;
  float half = edgeWidth * view.pixelsPerUnit * 0.5f;
  int n = static_cast<int>(drawn.size());
  int segments = closed ? n : n - 1;
  auto point = [&](int i) { return drawn[((i % n) + n) % n]; };
  auto normalAt = [&](int i) {
    Vector2 in = (closed || i > 0) ? (point(i) - point(i - 1)).Normalized() : Vector2{};
    Vector2 out = (closed || i < n - 1) ? (point(i + 1) - point(i)).Normalized() : Vector2{};
    Vector2 d = (in + out).Normalized();
    if (d == Vector2{}) d = out == Vector2{} ? in : out;
    return Vector2{-d.y, d.x};
  };
  std::vector<Vertex2D> strip;
  for (int i = 0; i < segments; ++i) {
    Vector2 a = point(i), b = point(i + 1), na = normalAt(i) * half, nb = normalAt(i + 1) * half;
    Vertex2D q[4] = {{a + na, edgeColor, {}}, {b + nb, edgeColor, {}}, {b - nb, edgeColor, {}}, {a - na, edgeColor, {}}};
    for (int k : {0, 1, 2, 0, 2, 3}) strip.push_back(q[k]);
  }
  Graphics::DrawTriangles(nullptr, strip.data(), static_cast<int>(strip.size()));
}

TF_REGISTER(SpriteShapeRenderer) {
  type.Base<Renderer>()
      .Field("controlPoints", &SpriteShapeRenderer::controlPoints)
      .Field("closed", &SpriteShapeRenderer::closed)
      .Field("fill", &SpriteShapeRenderer::fill)
      .Field("fillColor", &SpriteShapeRenderer::fillColor)
      .Field("edgeColor", &SpriteShapeRenderer::edgeColor)
      .Field("edgeWidth", &SpriteShapeRenderer::edgeWidth)
      .Field("splineDetail", &SpriteShapeRenderer::splineDetail);
}

}  // namespace tf
