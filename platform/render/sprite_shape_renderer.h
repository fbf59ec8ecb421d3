#pragma once
// SpriteShapeRenderer: a fixed outline authored as a list of control points, a smooth spline
// through all of them (see SpriteShapeSpline), closed into a loop or left open. A closed shape
// is filled (the material's texture stretched over it, tinted by fillColor) and edged with a band
// of edgeWidth; an open one draws only its edge. Shapes edited at run time use
// SpriteShapeController instead, which builds its mesh only when asked.

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_shape_mesh.h"

namespace tf {

class SpriteShapeRenderer : public Renderer {
 public:
  /// Local to the object's transform.
  std::vector<Vector3> controlPoints;
  bool closed = true;
  bool fill = true;
  Color fillColor = Color::White();
  Color edgeColor = Color::Black();
  /// World units; 0 draws no edge.
  float edgeWidth = 0.1f;
  /// Samples per span between two control points.
  int splineDetail = 8;

  /// The sampled outline in local space (first point not repeated at the end of a loop).
  std::vector<Vector2> SampleSpline() const;
  void Draw(const RenderView& view) override;
};

}  // namespace tf
