#pragma once
// SpriteRenderer: draws a sprite at its object's transform, tinted by `color` (alpha included),
// optionally mirrored. With no sprite it draws nothing.

#include "platform/engine/math.h"
#include "platform/render/renderer.h"

namespace tf {

class Sprite;

class SpriteRenderer : public Renderer {
 public:
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  void Draw(const RenderView& view) override;
  /// World-space corners (top-left, top-right, bottom-right, bottom-left); false without a sprite.
  bool WorldCorners(Vector3 out[4]) const;
};

}  // namespace tf
