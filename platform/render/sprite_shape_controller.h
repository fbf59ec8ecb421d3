#pragma once
// SpriteShapeController: a sprite shape whose spline is edited at run time (soft shapes whose
// points follow bodies, hairs). Edits change only the spline; Rebuild() turns it into the mesh
// that is drawn, so a shape edited many times in a frame is built once. The spline's points are
// local to the object's transform; the profile says how fill and edge look.
//
// Content: {"type": "SpriteShapeController", "profile": "SpriteShapes/Blob", "closed": true,
//           "points": [{"position": [0, 1]}, {"position": [1, 0], "tangentMode": "Linear"}, ...]}
// The authored points become the spline, built once when the shape is first enabled.

#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/sprite_shape_mesh.h"
#include "platform/render/sprite_shape_spline.h"

namespace tf {

class SpriteShapeProfile;

class SpriteShapeController : public Renderer {
 public:
  /// The authored points, copied into the spline when the shape is first enabled.
  std::vector<SplinePoint> points;
  const SpriteShapeProfile* profile = nullptr;
  /// A closed spline is a loop and is filled; an open one is an edge only.
  bool closed = true;
  bool fill = true;
  /// Samples per curved span.
  int splineDetail = 8;

  void Awake() override;
  void Draw(const RenderView& view) override;

  /// The editable spline; changes show after the next Rebuild().
  SpriteShapeSpline& spline() { return spline_; }
  const SpriteShapeSpline& spline() const { return spline_; }
  /// Builds the mesh from the spline and the profile; linear in the points, and into the last
  /// build's storage, so a shape rebuilt every step takes no new memory. Main thread.
  void Rebuild();
  /// The mesh of the last Rebuild(), in the object's space.
  const SpriteShapeMesh& mesh() const { return mesh_; }
  /// How many times the mesh was rebuilt (diagnostics and tests).
  int rebuildCount() const { return rebuilds_; }

 private:
  SpriteShapeSpline spline_;
  std::vector<OutlinePoint> outline_;  // the last sampled outline, kept for its storage
  ShapeStyle style_;                   // likewise: its edge sprites are copied on every build
  SpriteShapeMesh mesh_;
  int rebuilds_ = 0;
};

}  // namespace tf
