/*
 * Draws a sprite as one textured quad: WorldCorners places it around the object's position, and
 * Draw converts the corners to pixels, then applies mirroring, tint and texture offset.
 */
#include "platform/render/sprite_renderer.h"

#include <utility>

#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"

namespace tf {

bool SpriteRenderer::WorldCorners(Vector3 out[4]) const {
  if (!sprite) return false;
  Vector2 size = sprite->worldSize();
  Vector2 pivot = sprite->pivot();
  // The pivot lands on the object's origin: a sprite 2 wide with pivot.x 0.5 runs from -1 to 1,
  // and with pivot.x 0 from 0 to 2.
  float left = -pivot.x * size.x, right = (1 - pivot.x) * size.x;
  float bottom = -pivot.y * size.y, top = (1 - pivot.y) * size.y;
  const Transform& t = transform();
  out[0] = t.TransformPoint({left, top, 0});
  out[1] = t.TransformPoint({right, top, 0});
  out[2] = t.TransformPoint({right, bottom, 0});
  out[3] = t.TransformPoint({left, bottom, 0});
  return true;
}

void SpriteRenderer::Draw(const RenderView& view) {
  Vector3 world[4];
  if (!WorldCorners(world)) return;
  Vector2 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = view.ToDraw(world[i]);
  float uv[4];
  sprite->UV(uv);
  // Swapping coordinates mirrors the picture inside unchanged corners, so WorldCorners gives the
  // same result flipped or not.
  if (flipX) std::swap(uv[0], uv[2]);
  if (flipY) std::swap(uv[1], uv[3]);
  Color tint = color;
  Vector2 offset;
  if (Material* m = activeMaterial()) {
    // The two tints multiply, alpha too: 0.5 on both draws at 0.25.
    tint = {tint.r * m->color.r, tint.g * m->color.g, tint.b * m->color.b, tint.a * m->color.a};
    offset = m->mainTextureOffset();
  }
  const Color colors[4] = {tint, tint, tint, tint};
  // The offset shifts both edges alike, so the visible span keeps its size: 0..1 moved by 0.25
  // reads 0.25..1.25, past the texture's edge.
  Graphics::DrawQuadWrapped(sprite->texture(), corners, uv[0] + offset.x, uv[1] + offset.y, uv[2] + offset.x,
                            uv[3] + offset.y, colors);
}

TF_REGISTER(SpriteRenderer) {
  type.Base<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

}  // namespace tf
