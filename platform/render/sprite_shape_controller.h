#pragma once
// SpriteShapeController: a sprite shape whose spline is edited at run time (soft shapes whose
// points follow bodies, hairs). Edits change only the spline; Rebuild() asks for the mesh to be
// made again from it, and the mesh is made once, when it is next drawn or read, from the spline
// as it is then. A shape asked to rebuild every physics step is built at most once a frame, and
// never in a headless run that draws nothing. The spline's points are local to the object's
// transform; the profile says how fill and edge look.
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

  /// The editable spline; changes show once Rebuild() has been asked for after them.
  SpriteShapeSpline& spline() { return spline_; }
  const SpriteShapeSpline& spline() const { return spline_; }
  /// Asks for the mesh to be built again from the spline and the profile; costs a flag until
  /// the mesh is needed. Main thread.
  void Rebuild() { rebuildAsked_ = true; }
  /// The mesh in the object's space, built first if a rebuild was asked for since the last
  /// build: linear in the points, and into the last build's storage, so a shape rebuilt every
  /// frame takes no new memory. Main thread.
  const SpriteShapeMesh& mesh();
  /// How many times the mesh was built (diagnostics and tests).
  int rebuildCount() const { return rebuilds_; }

 private:
  void Build();

  SpriteShapeSpline spline_;
  std::vector<OutlinePoint> outline_;  // the last sampled outline, kept for its storage
  ShapeStyle style_;                   // likewise: its edge sprites are copied on every build
  SpriteShapeMesh mesh_;
  bool rebuildAsked_ = false;
  int rebuilds_ = 0;
};

}  // namespace tf
