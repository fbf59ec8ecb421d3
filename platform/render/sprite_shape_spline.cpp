/*
 * Holds the editable points of a spline and turns them into the outline that meshes are built
 * from. Edits accept points that coincide; sampling skips those, then walks the spans between the
 * points left, giving a straight span its start alone and a curved one a cubic Bezier cut into
 * `detail` steps. The codec at the end reads and writes single points as JSON.
 */
#include "platform/render/sprite_shape_spline.h"

#include <algorithm>
#include <string>

#include "platform/engine/debug.h"
#include "platform/engine/type_registry.h"

namespace tf {
namespace {

// Closer than this, two points are one: a spline authored or moved onto itself.
constexpr float SamePoint = 1e-4f;

// The weights sum to 1, so t = 0 gives p0 and t = 1 gives p3; at t = 0.5 they are 0.125, 0.375,
// 0.375 and 0.125.
Vector2 Bezier(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
  float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace

int SpriteShapeSpline::AppendPoint(Vector3 position) {
  points_.push_back({position});
  Changed();
  return GetPointCount() - 1;
}

bool SpriteShapeSpline::InsertPointAt(int index, Vector3 position) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > GetPointCount()) {
    Debug::LogError("SpriteShapeSpline: cannot insert at " + std::to_string(index) + ", outside 0.." +
                    std::to_string(GetPointCount()));
    return false;
  }
  points_.insert(points_.begin() + index, SplinePoint{position});
  Changed();
  return true;
}

void SpriteShapeSpline::ReportOutside(int index, const char* what) const {
  Debug::LogError(std::string("SpriteShapeSpline: ") + what + " of point " + std::to_string(index) +
                  ", outside 0.." + std::to_string(GetPointCount() - 1));
}

// The getters answer an index out of range with a default value instead of reading past the array.
Vector3 SpriteShapeSpline::GetPosition(int index) const {
  return index >= 0 && index < GetPointCount() ? points_[index].position : Vector3{};
}
ShapeTangentMode SpriteShapeSpline::GetTangentMode(int index) const {
  return index >= 0 && index < GetPointCount() ? points_[index].tangentMode : SplinePoint{}.tangentMode;
}
float SpriteShapeSpline::GetHeight(int index) const {
  return index >= 0 && index < GetPointCount() ? points_[index].height : SplinePoint{}.height;
}

std::vector<OutlinePoint> SpriteShapeSpline::Sample(bool closed, int detail) const {
  std::vector<OutlinePoint> out;
  Sample(closed, detail, out);
  return out;
}

void SpriteShapeSpline::Sample(bool closed, int detail, std::vector<OutlinePoint>& out) const {
  out.clear();
  // Kept between calls for its storage only.
  thread_local std::vector<const SplinePoint*> kept;
  kept.clear();
  // Each point is measured against the last one kept, not its direct neighbour, so a run of tiny
  // steps still yields a point once it has moved far enough. Only x and y count.
  for (const SplinePoint& p : points_)
    if (kept.empty() || Vector2::Distance(Vector2(kept.back()->position), Vector2(p.position)) > SamePoint)
      kept.push_back(&p);
  // A loop authored with its first point repeated at the end would otherwise get a closing span of
  // no length.
  if (closed && kept.size() > 2 &&
      Vector2::Distance(Vector2(kept.back()->position), Vector2(kept.front()->position)) <= SamePoint)
    kept.pop_back();
  int n = static_cast<int>(kept.size());
  if (n < 2) return;

  // Loops wrap: with n = 4, index -1 gives point 3. Open splines clamp, so an end point takes its
  // direction from its only span.
  auto at = [&](int i) { return Vector2(kept[closed ? ((i % n) + n) % n : std::clamp(i, 0, n - 1)]->position); };
  // The tangent runs parallel to the line between the two neighbours: for (0,0), (1,1), (2,0) the
  // middle point's is (1,0).
  auto direction = [&](int i) {
    Vector2 d = (at(i + 1) - at(i - 1)).Normalized();
    // A point where the outline turns straight back has no through-direction; leave forwards.
    return d == Vector2{} ? (at(i + 1) - at(i)).Normalized() : d;
  };
  int spans = closed ? n : n - 1;
  detail = std::max(1, detail);
  out.reserve(static_cast<size_t>(spans) * detail + 1);
  for (int s = 0; s < spans; ++s) {
    const SplinePoint& a = *kept[s];
    const SplinePoint& b = *kept[(s + 1) % n];
    Vector2 pa = at(s), pb = at(s + 1), chord = pb - pa;
    bool smoothA = a.tangentMode == ShapeTangentMode::Continuous;
    bool smoothB = b.tangentMode == ShapeTangentMode::Continuous;
    // Two linear ends need no samples between them; the end point is added by the next span, by
    // the loop's first sample, or by the last line for an open spline.
    if (!smoothA && !smoothB) {
      out.push_back({pa, a.height});
      continue;
    }
    // Handles a third of the chord long make a linear end leave along the chord; on a chord of
    // length 3 they sit 1 unit from their points.
    float third = chord.Magnitude() / 3;
    Vector2 handleA = smoothA ? pa + direction(s) * third : pa + chord / 3;
    Vector2 handleB = smoothB ? pb - direction(s + 1) * third : pb - chord / 3;
    // t stops short of 1, since b is the next span's first sample: detail 4 gives 0, 0.25, 0.5 and
    // 0.75. Heights 1 and 3 give 1.5 at t = 0.25.
    for (int k = 0; k < detail; ++k) {
      float t = static_cast<float>(k) / detail;
      out.push_back({Bezier(pa, handleA, handleB, pb, t), a.height + (b.height - a.height) * t});
    }
  }
  if (!closed) out.push_back({at(n - 1), kept[n - 1]->height});
}

bool FieldCodec<SplinePoint>::Read(const nlohmann::json& j, SplinePoint& v, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("position"))
    return ctx.Fail("expected {\"position\": [x, y], \"tangentMode\", \"height\"}");
  // Filled in apart from `v`, so a failed read leaves the caller's point as it was. Members left
  // out keep their defaults.
  SplinePoint point;
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    auto scope = ctx.Enter(key);
    // Read stands before `&& ok` so that members after a failed one are still read and can report
    // their own errors.
    if (key == "position") ok = FieldCodec<Vector3>::Read(value, point.position, ctx) && ok;
    else if (key == "tangentMode") ok = FieldCodec<ShapeTangentMode>::Read(value, point.tangentMode, ctx) && ok;
    else if (key == "height") {
      ok = FieldCodec<float>::Read(value, point.height, ctx) && ok;
      if (ok && point.height < 0) ok = ctx.Fail("expected a height of 0 or more");
    } else {
      ok = ctx.Fail("unknown member \"" + key + "\" of a spline point");
    }
  }
  if (ok) v = point;
  return ok;
}

void FieldCodec<SplinePoint>::Write(const SplinePoint& v, nlohmann::json& j) {
  nlohmann::json mode;
  FieldCodec<ShapeTangentMode>::Write(v.tangentMode, mode);
  nlohmann::json position;
  FieldCodec<Vector3>::Write(v.position, position);
  j = {{"position", position}, {"tangentMode", mode}, {"height", v.height}};
}

TF_REGISTER_ENUM(ShapeTangentMode, {"Linear", ShapeTangentMode::Linear}, {"Continuous", ShapeTangentMode::Continuous});

}  // namespace tf
