/*
 * Renders captions and judges them by the pixels they leave or by their rendered size. InkIn
 * samples a box of the screen and counts lit, red and white points, and the tests compare boxes
 * that should hold ink with boxes that should not. A frame has to run between changing a Text and
 * measuring it.
 */
#include "platform/ui/text.h"

#include "platform/ui/font.h"
#include "tests/platform/ui/ui_test_support.h"

namespace tf {
namespace {

class TextTest : public testing::UITest {
 protected:
  // Counts lit pixels (any channel above 100) in a Screen-space box, and the reddest of them.
  struct Ink {
    int lit = 0;
    int red = 0;   // lit pixels that are clearly red
    int white = 0;  // lit pixels that are clearly grey/white
  };
  // Samples every second pixel both ways, a quarter of the box, so the counts and the limits of 20
  // in the tests are samples, not pixels. A blended glyph edge may count as lit without being red
  // or white.
  static Ink InkIn(UIRect box) {
    Ink ink;
    for (int y = static_cast<int>(box.y); y < box.y + box.height; y += 2)
      for (int x = static_cast<int>(box.x); x < box.x + box.width; x += 2) {
        Pixel p = At({static_cast<float>(x), static_cast<float>(y)});
        if (p.r < 100 && p.g < 100 && p.b < 100) continue;
        ++ink.lit;
        if (p.r > 150 && p.g < 80 && p.b < 80) ++ink.red;
        if (p.r > 150 && p.g > 150 && p.b > 150) ++ink.white;
      }
    return ink;
  }
  Text* Caption(const char* markup, TextAnchor anchor) {
    auto* t = Element("caption", {540, 960}, {900, 300})->AddComponent<Text>();
    t->text = markup;
    t->fontSize = 80;
    t->alignment = anchor;
    return t;
  }
  // Thirds of the caption's rectangle (x from 90 to 990, y from 810 to 1110).
  static constexpr UIRect Left{90, 810, 300, 300}, Right{690, 810, 300, 300};
  static constexpr UIRect TopBand{90, 1010, 900, 100}, BottomBand{90, 810, 900, 100};
};

TEST_F(TextTest, AlignmentPlacesTheInk) {
  struct Case {
    TextAnchor anchor;
    UIRect inked, empty;
  } cases[] = {
      {TextAnchor::UpperLeft, Left, Right},
      {TextAnchor::MiddleRight, Right, Left},
      {TextAnchor::UpperCenter, TopBand, BottomBand},
      {TextAnchor::LowerCenter, BottomBand, TopBand},
  };
  Text* t = Caption("Tap", TextAnchor::UpperLeft);
  for (const Case& c : cases) {
    t->alignment = c.anchor;
    Frames(1);
    EXPECT_GT(InkIn(c.inked).lit, 20) << static_cast<int>(c.anchor);
    EXPECT_EQ(InkIn(c.empty).lit, 0) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextTest, RichColourTagColoursOnlyItsWords) {
  // The run of spaces pushes the untagged word out of the left third and into the right one.
  Text* t = Caption("<color=#FF0000>WWW</color>          WWW", TextAnchor::MiddleLeft);
  t->color = Color::White();
  Frames(1);
  Ink left = InkIn(Left), right = InkIn(Right);
  EXPECT_GT(left.red, 20);
  EXPECT_EQ(left.white, 0);
  EXPECT_GT(right.white, 20);
  EXPECT_EQ(right.red, 0);
}

TEST_F(TextTest, LongTextWrapsOntoMoreLines) {
  Text* t = Caption("one two three four five six seven eight", TextAnchor::UpperLeft);
  Frames(1);
  float height = t->renderedSize().y;
  EXPECT_LE(t->renderedSize().x, 900);
  t->text = "one";
  Frames(1);
  // Two lines come to about twice the height of one, so 1.8 asks for at least two and leaves some
  // slack for spacing.
  EXPECT_GT(height, 1.8f * t->renderedSize().y);
}

TEST_F(TextTest, MissingFontLogsOnceAndDrawsNothing) {
  LogCapture log;
  Text* t = Caption("Tap", TextAnchor::MiddleCenter);
  t->font = "NoSuchFamily";
  // Three frames, so an error logged on each draw would count 3 and not 1.
  Frames(3);
  EXPECT_EQ(log.Count(LogType::Error, "NoSuchFamily"), 1);
  EXPECT_EQ(InkIn({90, 810, 900, 300}).lit, 0);
}

}  // namespace
}  // namespace tf
