#pragma once
// Text: a caption laid out in its rectangle: wrapped at word boundaries to the rectangle's
// width, aligned by `alignment`, with rich-text tags when `richText` is on (see rich_text.h).
// The laid-out text is rendered once into a texture and redrawn until something changes.

#include <memory>
#include <string>

#include "platform/ui/graphic.h"

namespace tf {

class Texture;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  std::string text;
  std::string font = "DejaVuSans";
  /// Points in canvas units.
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1;

  Text();
  ~Text() override;
  void Draw(const UIRect& rect) override;
  /// Width and height of the laid-out text in screen pixels for the last drawn rectangle
  /// (zero before the first draw or when the font is missing).
  Vector2 renderedSize() const { return renderedSize_; }

 private:
  std::string cacheKey_;
  std::unique_ptr<Texture> texture_;
  Vector2 renderedSize_;
  Vector2 inkOffset_;  // where the texture sits in the rectangle, drawing pixels from its top left
};

}  // namespace tf
