#pragma once
// The immediate-mode button the SDK's hidden zones draw in their OnGUI pass, behind a small
// interface so the UI layer can install its own. The default reads taps handed to it with Tap
// (screen pixels, origin top left): a button reports a press when a tap of the current frame
// lies inside it, and that tap is then used up.

#include <memory>
#include <string>

#include "platform/engine/math.h"

namespace Monetization {

/// A screen rectangle in pixels, origin top left.
struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class IGuiButton {
 public:
  virtual ~IGuiButton() = default;
  /// Draws a button labelled `label` in `color` over `rect`; true when it was pressed this frame.
  /// Main thread, inside OnGUI.
  virtual bool Button(const GuiRect& rect, const std::string& label, tf::Color color) = 0;
};

class GuiButtons {
 public:
  /// The installed button, or the tap-reading default. Main thread.
  static IGuiButton& Current();
  /// Installs a button implementation; nullptr restores the default. Main thread.
  static void Set(std::shared_ptr<IGuiButton> button);
  /// Hands the default a tap at (x, y) for this frame's OnGUI pass. Main thread.
  static void Tap(float x, float y);
};

}  // namespace Monetization
