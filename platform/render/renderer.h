#pragma once
// Renderer: the base of everything drawn in the world (sprites, lines, sprite shapes,
// particles). Enabled renderers on active objects are drawn each frame by the main camera,
// ordered by sortingOrder, then by depth (larger z, farther from the camera, first), then by
// the order in which they were enabled.

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/material.h"

namespace tf {

class Camera;

/// How a world renderer maps world units to drawing pixels for one camera.
struct RenderView {
  const Camera* camera = nullptr;
  /// Drawing pixels per world unit.
  float pixelsPerUnit = 1;
  /// World point to drawing pixels (top-left origin).
  Vector2 ToDraw(Vector3 world) const;
};

class Renderer : public Behaviour {
 public:
  int sortingOrder = 0;
  /// The shared material, or null when none was given; several renderers may point at it.
  Material* sharedMaterial = nullptr;

  ~Renderer() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Points at another shared material and drops this renderer's own instance.
  void SetSharedMaterial(Material* material);
  /// This renderer's own copy of its material, made on first call from the shared one (or a
  /// blank material); later changes reach only this renderer.
  Material* material();
  /// What draws: the instance when one was made, else the shared material.
  Material* activeMaterial() const;

  /// Draws into the open Graphics target.
  virtual void Draw(const RenderView& view) = 0;
  /// Depth used for ordering: world z of the object.
  float SortDepth() const;

  /// Enabled renderers in drawing order. Main thread.
  static std::vector<Renderer*> Sorted();

 private:
  std::unique_ptr<Material> instance_;
  std::uint64_t enableSerial_ = 0;
};

}  // namespace tf
