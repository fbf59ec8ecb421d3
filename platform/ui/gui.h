#pragma once
// GUI: immediate-mode widgets for a behaviour's OnGUI. Rectangles are logical screen pixels
// with the origin at the TOP left. GUI::Button draws a rounded button and returns true in the
// frame the pointer is released over it after being pressed on it. Call only from OnGUI.

#include <string_view>

#include "platform/engine/math.h"

namespace tf {

struct GUIRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vector2 topLeftPoint) const {
    return topLeftPoint.x >= x && topLeftPoint.x < x + width && topLeftPoint.y >= y && topLeftPoint.y < y + height;
  }
};

class GUI {
 public:
  /// A button with a caption; true when clicked this frame. Main thread, inside OnGUI.
  static bool Button(const GUIRect& rect, std::string_view caption);
  /// A caption, centred in the rectangle.
  static void Label(const GUIRect& rect, std::string_view caption);
  /// A rounded panel with an optional caption at its top.
  static void Box(const GUIRect& rect, std::string_view caption = {});
  /// Font size of captions in logical pixels.
  static inline int fontSize = 40;
  /// Tint multiplied into everything drawn after it is set; white again at the start and end of
  /// each pass. A clear colour hides widgets while buttons still take presses.
  static inline Color color = Color::White();

  /// Whether a button drawn in the last GUI pass lies under `screen` (Screen coordinates).
  static bool IsOverButton(Vector2 screen);
  /// Runs every active behaviour's OnGUI (the UI module's GUI pass).
  static void RunPass();
  static void Reset();
};

}  // namespace tf
