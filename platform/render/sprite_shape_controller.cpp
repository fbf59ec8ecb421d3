/*
 * Turns a spline and a profile into a mesh and draws it. Awake hands the points to the spline;
 * mesh() builds only when a rebuild is pending and otherwise returns the kept mesh. Build reads
 * the profile and the shape fields, so changes to them show only after another rebuild.
 */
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

const SpriteShapeMesh& SpriteShapeController::mesh() {
  if (rebuildAsked_) Build();
  return mesh_;
}

void SpriteShapeController::Build() {
  // Cleared before the work, so a request made during the build stays pending.
  rebuildAsked_ = false;
  // Field by field into the kept style, so that its edge-sprite list keeps its storage.
  const ShapeStyle defaults;
  style_.fill = fill;
  style_.fillColor = profile ? profile->fillColor : defaults.fillColor;
  style_.fillTexture = profile && profile->fillTexture ? profile->fillTexture->texture() : nullptr;
  style_.edgeWidth = profile ? profile->edgeWidth : defaults.edgeWidth;
  style_.edgeColor = profile ? profile->edgeColor : defaults.edgeColor;
  // The style outlives each build, so without the clear a removed profile's edge sprites would
  // remain.
  if (profile) style_.edgeSprites = profile->edgeSprites;
  else style_.edgeSprites.clear();
  spline_.Sample(closed, splineDetail, outline_);
  BuildSpriteShapeMesh(outline_, closed, style_, mesh_);
  ++rebuilds_;
}

// Going through mesh() completes a pending rebuild first. The transform is applied at drawing
// time, so moving the object needs no rebuild.
void SpriteShapeController::Draw(const RenderView& view) { DrawSpriteShapeMesh(mesh(), transform(), view); }

TF_REGISTER(SpriteShapeController) {
  type.Base<Renderer>()
      .Field("points", &SpriteShapeController::points)
      .Field("profile", &SpriteShapeController::profile)
      .Field("closed", &SpriteShapeController::closed)
      .Field("fill", &SpriteShapeController::fill)
      .Field("splineDetail", &SpriteShapeController::splineDetail);
}

}  // namespace tf
