/*
 * Keeps a sprite-shape spline in step with moving transforms. OnEnable fills the spline and sets
 * built_, without which FixedUpdate does nothing.
 */
#include "game/mechanics/hair_lines/shape_formation.h"

#include <algorithm>

#include "platform/engine/debug.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/sprite_shape_controller.h"

namespace {
constexpr float EdgeHeight = 0.5f;
}

TF_REGISTER(ShapeFormation) {
  type.Base<tf::Behaviour>()
      .Field("spriteShapeController", &ShapeFormation::spriteShapeController)
      .Field("shapePoints", &ShapeFormation::shapePoints);
}

void ShapeFormation::OnEnable() {
  // The flag is set before the inputs are checked, so a failed first enable is not retried:
  // filling in the points and enabling again builds nothing.
  if (firstEnableDone_) return;
  firstEnableDone_ = true;
  if (!spriteShapeController || shapePoints.size() <= 1) {
    tf::Debug::LogError("Sprite Shape Controller or shape points not set!");
    return;
  }
  tf::SpriteShapeSpline& spline = spriteShapeController->spline();
  spline.Clear();
  // An empty entry still gets a point, at the origin, so that spline index i keeps matching
  // shapePoints[i].
  for (const tf::Ref<tf::Transform>& point : shapePoints)
    spline.AppendPoint(point ? point->position() : tf::Vector3{});
  built_ = true;
}

void ShapeFormation::FixedUpdate() {
  if (!built_ || !spriteShapeController) return;
  tf::SpriteShapeSpline& spline = spriteShapeController->spline();
  // Something else may have edited the spline since; only the points it still has are moved.
  int count = std::min(static_cast<int>(shapePoints.size()), spline.GetPointCount());
  for (int i = 0; i < count; ++i) {
    // A missing transform leaves its point in place, though its tangent mode and height are still
    // set.
    if (tf::Transform* point = shapePoints[i].get()) spline.SetPosition(i, point->position());
    spline.SetTangentMode(i, tf::ShapeTangentMode::Continuous);
    spline.SetHeight(i, EdgeHeight);
  }
  // A shape at rest keeps its mesh: a rebuild would give the same one.
  if (spline.version() == askedForVersion_) return;
  spriteShapeController->Rebuild();
  // Read after Rebuild, so a version change made during that call does not trigger another
  // rebuild.
  askedForVersion_ = spline.version();
}
