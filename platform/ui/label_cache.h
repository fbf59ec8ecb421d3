#pragma once
// Single-line captions rendered to textures for the immediate-mode GUI and the toast, kept
// while they are drawn and dropped a few seconds after they stop being drawn.

#include <string>

#include "platform/engine/math.h"

namespace tf {

class Texture;

class LabelCache {
 public:
  /// The caption as a texture (white-on-clear tinted by `color`), or null when the font is
  /// missing or nothing is open. `pixels` is the font size in screen pixels. Main thread.
  static Texture* Get(const std::string& text, int pixels, Color color, bool bold = false);
  /// Drops captions unused for a while (the UI module calls this once per frame).
  static void Sweep();
  static void Clear();
};

}  // namespace tf
