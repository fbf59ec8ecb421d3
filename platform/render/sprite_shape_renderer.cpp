/*
 * Draws a shape afresh from its control points on each call: they go through a temporary spline,
 * the sampled outline becomes a mesh, and the mesh is drawn through the object's transform.
 * Nothing is kept between draws, so a changed field shows at the next one, at the cost of a whole
 * build.
 */
#include "platform/render/sprite_shape_renderer.h"

#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/material.h"
#include "platform/render/sprite_shape_spline.h"

namespace tf {
namespace {

// Only positions are passed on, so tangent mode and height stay at SplinePoint's defaults.
std::vector<OutlinePoint> Outline(const std::vector<Vector3>& controlPoints, bool closed, int detail) {
  SpriteShapeSpline spline;
  for (Vector3 p : controlPoints) spline.AppendPoint(p);
  return spline.Sample(closed, detail);
}

}  // namespace

std::vector<Vector2> SpriteShapeRenderer::SampleSpline() const {
  std::vector<Vector2> out;
  for (const OutlinePoint& p : Outline(controlPoints, closed, splineDetail)) out.push_back(p.position);
  return out;
}

void SpriteShapeRenderer::Draw(const RenderView& view) {
  Material* material = activeMaterial();
  ShapeStyle style;
  style.fill = fill;
  style.fillColor = fillColor;
  // Without a material the fill is flat fillColor. edgeSprites stays empty, which makes the edge a
  // plain band.
  style.fillTexture = material ? material->mainTexture() : nullptr;
  style.fillOffset = material ? material->mainTextureOffset() : Vector2{};
  style.edgeWidth = edgeWidth;
  style.edgeColor = edgeColor;
  DrawSpriteShapeMesh(BuildSpriteShapeMesh(Outline(controlPoints, closed, splineDetail), closed, style), transform(),
                      view);
}

TF_REGISTER(SpriteShapeRenderer) {
  type.Base<Renderer>()
      .Field("controlPoints", &SpriteShapeRenderer::controlPoints)
      .Field("closed", &SpriteShapeRenderer::closed)
      .Field("fill", &SpriteShapeRenderer::fill)
      .Field("fillColor", &SpriteShapeRenderer::fillColor)
      .Field("edgeColor", &SpriteShapeRenderer::edgeColor)
      .Field("edgeWidth", &SpriteShapeRenderer::edgeWidth)
      .Field("splineDetail", &SpriteShapeRenderer::splineDetail);
}

}  // namespace tf
