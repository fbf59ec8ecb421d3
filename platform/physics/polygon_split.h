#pragma once
// Splitting a simple polygon into convex pieces that Box2D can hold (at most 8 vertices each).

#include <span>
#include <vector>

#include "platform/engine/math.h"

namespace tf {

/// Signed area; positive for counter-clockwise points.
float PolygonArea(std::span<const Vector2> points);
/// Convex pieces, counter-clockwise: the polygon itself when it is convex with at most 8
/// vertices, else triangles by ear clipping. Empty for fewer than three points.
std::vector<std::vector<Vector2>> SplitConvex(std::vector<Vector2> points);

}  // namespace tf
