#pragma once
// RectTransform: the layout of a UI element inside its parent's rectangle. It sits beside the
// object's Transform (which still owns the hierarchy); the Transform's local scale scales the
// rectangle about its pivot, which is what pop-in tweens rely on.
//
//   anchorMin/anchorMax  corners of the anchor box, fractions of the parent rectangle
//   pivot                the point of this rectangle that anchoredPosition places, 0..1
//   anchoredPosition     offset of the pivot from the anchor box's pivot point, canvas units
//   sizeDelta            size added to the anchor box (the plain size when both anchors meet)
//
// Canvas units are reference pixels; the canvas maps them to the screen. Rotation is not applied.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace tf {

class Canvas;

/// An axis-aligned rectangle, origin at its bottom left, y up (Screen coordinates).
struct UIRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// The overlap of two rectangles (empty when they do not meet).
  UIRect Intersect(const UIRect& o) const;
  bool operator==(const UIRect&) const = default;
};

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  /// The object's RectTransform, added on first use when content did not give one.
  static RectTransform& Of(GameObject& object);

  /// The rectangle on the logical screen (Screen coordinates), through every parent up to the
  /// canvas; the whole screen for the canvas itself. Main thread.
  UIRect ScreenRect() const;
  /// Size in canvas units, before scaling.
  Vector2 size() const;
  /// The canvas this element belongs to, or nullptr outside any canvas.
  Canvas* canvas() const;
  /// Sets anchors to stretch over the whole parent with no margins.
  void Stretch();
  /// This element's rectangle inside its parent's screen rectangle `parent`, whose screen
  /// pixels per canvas unit are `parentScale`; `scaleOut` receives this element's own.
  UIRect RectIn(const UIRect& parent, float parentScale, float& scaleOut) const;
};

}  // namespace tf
