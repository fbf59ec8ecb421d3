#include "platform/render/sprite_shape_controller.h"

#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_shape_profile.h"

namespace tf {

void SpriteShapeController::Awake() {
  spline_.SetPoints(points);
  Rebuild();
}

void SpriteShapeController::Rebuild() {
  ShapeStyle style;
  style.fill = fill;
  if (profile) {
    style.fillColor = profile->fillColor;
    style.fillTexture = profile->fillTexture ? profile->fillTexture->texture() : nullptr;
    style.edgeWidth = profile->edgeWidth;
    style.edgeColor = profile->edgeColor;
    style.edgeSprites = profile->edgeSprites;
  }
  mesh_ = BuildSpriteShapeMesh(spline_.Sample(closed, splineDetail), closed, style);
  ++rebuilds_;
}

void SpriteShapeController::Draw(const RenderView& view) { DrawSpriteShapeMesh(mesh_, transform(), view); }

TF_REGISTER(SpriteShapeController) {
  type.Base<Renderer>()
      .Field("points", &SpriteShapeController::points)
      .Field("profile", &SpriteShapeController::profile)
      .Field("closed", &SpriteShapeController::closed)
      .Field("fill", &SpriteShapeController::fill)
      .Field("splineDetail", &SpriteShapeController::splineDetail);
}

}  // namespace tf
