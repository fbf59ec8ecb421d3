#pragma once
// ShapeFormation: a soft shape whose sprite-shape spline follows a list of moving points. When
// first enabled it replaces the spline's points with one per transform; every physics step it
// moves them to the transforms' world positions, smooth and at edge height 0.5, and asks the
// controller to rebuild the shape when its spline changed since the last ask. World positions go
// in unchanged, so the controller's object should sit at the origin without rotation or scale.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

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
  /// Moves the points and asks for a rebuild when the spline changed (by this step or by
  /// anything else); nothing when the first enable built nothing.
  void FixedUpdate() override;

 private:
  bool firstEnableDone_ = false;
  bool built_ = false;
  std::uint64_t askedForVersion_ = 0;  // the spline's version at the last rebuild asked for
};
