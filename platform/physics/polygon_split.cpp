/*
 * Turns an outline into convex pieces by ear clipping, using one signed cross product for turn
 * direction, convexity and point-in-triangle tests. SplitConvex first makes the winding
 * counter-clockwise, since these tests read a positive sign as a left turn, then returns a small
 * convex outline whole or cuts off one triangle per pass.
 */
#include "platform/physics/polygon_split.h"

#include <algorithm>

namespace tf {
namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn, zero when collinear.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool IsConvex(const std::vector<Vector2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
  return true;
}

// Points on the border count as inside, so a vertex touching an ear's edge blocks that ear.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

float PolygonArea(std::span<const Vector2> p) {
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& a = p[i];
    const Vector2& b = p[(i + 1) % p.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

std::vector<std::vector<Vector2>> SplitConvex(std::vector<Vector2> points) {
  if (points.size() < 3) return {};
  if (PolygonArea(points) < 0) std::reverse(points.begin(), points.end());
  if (points.size() <= 8 && IsConvex(points)) return {points};
  std::vector<std::vector<Vector2>> out;
  std::vector<Vector2> rest = points;
  // Each pass removes one vertex, so a concave outline of 5 that clips fully yields 3 triangles.
  while (rest.size() > 3) {
    size_t n = rest.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
      // A reflex or collinear corner cannot be an ear.
      if (Cross(a, b, c) <= 0) continue;
      bool empty = true;
      for (size_t k = 0; k < n && empty; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        empty = !InTriangle(rest[k], a, b, c);
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      rest.erase(rest.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    // A self-intersecting outline has no ear left; what remains is dropped.
    if (!clipped) return out;
  }
  out.push_back(rest);
  return out;
}

}  // namespace tf
