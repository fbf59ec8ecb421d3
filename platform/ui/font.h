#pragma once
// Fonts by family name ("DejaVuSans") and style, looked up on the system font folders.
// content/fonts.json may map more families to files:
//   {"DejaVuSans": {"regular": "DejaVuSans.ttf", "bold": "DejaVuSans-Bold.ttf",
//                   "italic": "DejaVuSans-Oblique.ttf", "boldItalic": "DejaVuSans-BoldOblique.ttf"}}
// DejaVuSans is known without the file. A family or file that cannot be found logs one error
// and yields null, and texts in it draw nothing.

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace tf {

class Fonts {
 public:
  static constexpr const char* Default = "DejaVuSans";

  /// The font of `family` at `size` points, cached; null (one error per family and style)
  /// when it cannot be found. Main thread.
  static TTF_Font* Get(const std::string& family, int size, bool bold = false, bool italic = false);
  /// Closes every cached font and the font renderer; the engine's shutdown calls it, and a
  /// later Get opens them again. Main thread.
  static void CloseAll();
};

}  // namespace tf
