#pragma once
// Single-line captions rendered to textures for the immediate-mode GUI and the toast, kept
// while they are drawn and dropped a few seconds after they stop being drawn.

#include <cstddef>
#include <string>

#include "platform/engine/math.h"

namespace tf {

class Texture;

class LabelCache {
 public:
  /// The caption as a texture (white-on-clear tinted by `color`), or null when the font is
  /// missing or nothing is open. `pixels` is the font size in screen pixels. Main thread.
  static Texture* Get(const std::string& text, int pixels, Color color, bool bold = false);
  /// Drops captions not drawn in the last 300 frames (the UI module calls this at each frame's end).
  static void Sweep();
  static void Clear();
  /// Captions held now.
  static size_t Size();
};

}  // namespace tf
