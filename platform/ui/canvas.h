#pragma once
// Canvas: the root of a screen-space UI. It covers the whole logical screen and scales its
// reference resolution to it; its enabled elements draw after the world, in hierarchy order
// (children over parents, later siblings over earlier ones), canvases by sortingOrder.
// Disabling the canvas hides it and takes it out of pointer hit tests.

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

namespace tf {

class Graphic;

/// One visible UI graphic of a frame, with the clipping its masks impose.
struct UIElement {
  Graphic* graphic = nullptr;
  UIRect rect;
  bool clipped = false;
  UIRect clip;
};

class Canvas final : public Behaviour {
 public:
  int sortingOrder = 0;
  /// The layout size the UI was authored for, in canvas units.
  Vector2 referenceResolution{1080, 1920};
  /// 0 scales with the screen's width, 1 with its height, between blends the two.
  float matchWidthOrHeight = 0.5f;

  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;

  /// Screen pixels per canvas unit.
  float scaleFactor() const;

  /// Enabled canvases on active objects, lowest sortingOrder first (equal orders in the order
  /// they were enabled), in storage that the next call reuses. Main thread.
  static const std::vector<Canvas*>& Sorted();
  /// Every enabled graphic of every canvas in drawing order, in storage that the next call
  /// reuses: a press tested against the UI takes no memory. Main thread.
  static const std::vector<UIElement>& CollectElements();
  /// Draws every canvas (the UI pass of the frame).
  static void DrawAll();

 private:
  void Collect(std::vector<UIElement>& out) const;
  static void CollectAll(std::vector<UIElement>& out);
};

/// Clips the drawing and hit tests of everything below its object to its rectangle.
class RectMask2D final : public Behaviour {};

}  // namespace tf
