#pragma once
// Graphic: the base of every visible UI element (images, texts). It draws into its object's
// RectTransform and, with raycastTarget, catches the pointer there before anything below it
// and before the world.

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

namespace tf {

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  /// Multiplies `color`; buttons set it for their normal, pressed and disabled looks.
  Color stateTint = Color::White();

  /// The colour to draw with: color times stateTint.
  Color drawColor() const;
  /// The object's RectTransform (added on first use).
  RectTransform& rectTransform() { return RectTransform::Of(gameObject()); }
  /// Draws into `rect` (Screen coordinates). Called only with a target open.
  virtual void Draw(const UIRect& rect) = 0;

  /// Drawing-coordinate (top-left origin) corners of a Screen rectangle.
  static void DrawCorners(const UIRect& rect, Vector2 out[4]);
};

}  // namespace tf
