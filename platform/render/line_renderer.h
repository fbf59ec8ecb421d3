#pragma once
// LineRenderer: a polyline of `positions` drawn as a strip whose width runs from startWidth to
// endWidth and whose colour runs from startColor to endColor along its length. The material's
// main texture runs along the line (stretched once, or tiled once per width) and scrolls with
// the material's "_MainTex" offset.

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/renderer.h"

namespace tf {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  /// Positions are world points when true, else local to the object's transform.
  bool useWorldSpace = true;
  LineTextureMode textureMode = LineTextureMode::Stretch;

  /// Number of points.
  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Resizes the point list; new points are at the origin.
  void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : count); }
  /// Sets one point; an index outside the list is reported and ignored. Inline: hairs set
  /// every point of their lines every frame.
  void SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
    else ReportOutside(index);
  }
  /// One point; the origin for an index outside the list.
  Vector3 GetPosition(int index) const;
  /// Replaces every point.
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

  void Draw(const RenderView& view) override;

 private:
  void ReportOutside(int index) const;
};

}  // namespace tf
