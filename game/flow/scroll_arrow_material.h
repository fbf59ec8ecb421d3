#pragma once
// ScrollArrowMaterial: a line drawn as a run of arrows that flow along it. The line gets its own
// material instance, so other lines that share the material keep still, and its end fades to a
// translucent blue.

#include "platform/engine/component.h"

namespace tf {
class LineRenderer;
class Material;
}  // namespace tf

class ScrollArrowMaterial : public tf::Behaviour {
 public:
  tf::Ref<tf::LineRenderer> lineRenderer;
  /// Texture repeats per second of game time.
  float scrollSpeed = 2;

  /// Takes the line's own material instance and sets its end colour.
  void Start() override;
  /// Sets the instance's offset from the game time since start-up.
  void Update() override;

 private:
  tf::Material* arrowMaterial = nullptr;
};
