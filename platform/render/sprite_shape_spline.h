#pragma once
// SpriteShapeSpline: the editable control points of a sprite shape, each with its own tangent
// mode and edge height, and the outline sampled from them.
//
// A span between two points is a cubic curve. At a Continuous point the curve passes smoothly:
// its direction there is that from the previous to the next point, and each side's handle is a
// third of its own span, so a short span next to a long one cannot overshoot into a loop. At a
// Linear point the curve meets the point in a corner, and a span between two Linear points is
// straight. Points that repeat their predecessor are dropped when sampling, so duplicates make
// neither cusps nor zero-length edges.

#include <cstdint>
#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace tf {

enum class ShapeTangentMode { Linear, Continuous };

struct SplinePoint {
  Vector3 position;
  ShapeTangentMode tangentMode = ShapeTangentMode::Continuous;
  /// Multiplies the profile's edge width at this point; 0 narrows the edge to nothing there.
  float height = 1;
};

/// One vertex of a sampled outline.
struct OutlinePoint {
  Vector2 position;
  /// The edge height, interpolated along each span.
  float height = 1;
};

class SpriteShapeSpline {
 public:
  /// Removes every point.
  void Clear() {
    points_.clear();
    Changed();
  }
  int GetPointCount() const { return static_cast<int>(points_.size()); }
  /// Adds a point after the last one, Continuous with height 1; returns its index.
  int AppendPoint(Vector3 position);
  /// Inserts a point before `index` (0..count; count appends); false and one error line when
  /// `index` is outside that range.
  bool InsertPointAt(int index, Vector3 position);

  /// Setters log one error line and change nothing for an index outside 0..count-1; getters
  /// return the default point's value there. The setters are inline: soft shapes set every
  /// point every physics step.
  void SetPosition(int index, Vector3 position) {
    if (SplinePoint* p = At(index, "position"); p && p->position != position) {
      p->position = position;
      Changed();
    }
  }
  Vector3 GetPosition(int index) const;
  void SetTangentMode(int index, ShapeTangentMode mode) {
    if (SplinePoint* p = At(index, "tangent mode"); p && p->tangentMode != mode) {
      p->tangentMode = mode;
      Changed();
    }
  }
  ShapeTangentMode GetTangentMode(int index) const;
  /// Negative heights are taken as 0.
  void SetHeight(int index, float height) {
    height = height < 0 ? 0 : height;
    if (SplinePoint* p = At(index, "height"); p && p->height != height) {
      p->height = height;
      Changed();
    }
  }
  float GetHeight(int index) const;

  const std::vector<SplinePoint>& points() const { return points_; }
  void SetPoints(std::vector<SplinePoint> points) {
    points_ = std::move(points);
    Changed();
  }

  /// Changes with every edit that changes a point or the point list, and only then: setting a
  /// point to the value it has keeps it. Versions come from one counter shared by all splines,
  /// so two splines never show the same one. Main thread.
  std::uint64_t version() const { return version_; }

  /// The outline through the points, `detail` samples per curved span (straight spans take
  /// one), in the points' own space. A closed outline does not repeat its first point. Fewer
  /// than two distinct points give an empty outline. Cost is linear in the points.
  std::vector<OutlinePoint> Sample(bool closed, int detail) const;
  /// The same outline written over `out`, reusing its storage: a shape sampled every step
  /// takes no new memory once `out` has grown to its size. Main thread.
  void Sample(bool closed, int detail, std::vector<OutlinePoint>& out) const;

 private:
  /// The point at `index`, or null after one error line naming `what` was set.
  SplinePoint* At(int index, const char* what) {
    if (index >= 0 && index < GetPointCount()) return &points_[static_cast<size_t>(index)];
    ReportOutside(index, what);
    return nullptr;
  }
  void ReportOutside(int index, const char* what) const;
  void Changed() { version_ = ++lastVersion_; }
  static inline std::uint64_t lastVersion_ = 0;
  std::vector<SplinePoint> points_;
  std::uint64_t version_ = ++lastVersion_;
};

/// Content form of a point: {"position": [x, y], "tangentMode": "Linear", "height": 0.5}, every
/// member but "position" optional.
template <>
struct FieldCodec<SplinePoint> {
  static bool Read(const nlohmann::json& j, SplinePoint& v, ReadContext& ctx);
  static void Write(const SplinePoint& v, nlohmann::json& j);
  static void Copy(const SplinePoint& from, SplinePoint& to, CloneContext&) { to = from; }
};

}  // namespace tf
