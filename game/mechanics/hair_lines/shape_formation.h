#pragma once
// ShapeFormation: a soft shape whose sprite-shape spline follows a list of moving points. When
// first enabled it replaces the spline's points with one per transform; every physics step it
// moves them to the transforms' world positions, smooth and at edge height 0.5, and rebuilds the
// shape when its spline differs from the one it was last built from. World positions go in unchanged, so the controller's object should sit at the origin
// without rotation or scale.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/render/sprite_shape_spline.h"

namespace tf {
class SpriteShapeController;
class Transform;
}  // namespace tf

class ShapeFormation : public tf::Behaviour {
 public:
  tf::Ref<tf::SpriteShapeController> spriteShapeController;
  std::vector<tf::Ref<tf::Transform>> shapePoints;

  /// The first time only: builds the spline's points, or, without a controller or with fewer
  /// than two points, logs "Sprite Shape Controller or shape points not set!" and builds nothing.
  void OnEnable() override;
  /// Moves the points and rebuilds when the spline changed (by this step or by anything else);
  /// nothing when the first enable built nothing.
  void FixedUpdate() override;

 private:
  bool firstEnableDone_ = false;
  bool built_ = false;
  std::vector<tf::SplinePoint> builtFrom_;  // the spline the controller's mesh was last built from
};
