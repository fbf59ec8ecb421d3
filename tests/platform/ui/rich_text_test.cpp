#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(RichTextTest, TagsSplitTextIntoStyledRuns) {
  constexpr Color Red{1, 0, 0, 1};
  constexpr Color HalfGreen{0, 1, 0, 128 / 255.0f};
  struct Case {
    const char* markup;
    std::vector<TextRun> runs;
  } cases[] = {
      {"plain", {{"plain"}}},
      {"a <b>bold</b> word", {{"a "}, {"bold", true}, {" word"}}},
      {"<i>it</i><b><i>both</i></b>", {{"it", false, true}, {"both", true, true}}},
      {"<color=#FF0000>red</color>", {{"red", false, false, Red}}},
      {"<color=#00FF0080>x</color>", {{"x", false, false, HalfGreen}}},
      {"<color=red>named</color>", {{"named", false, false, Red}}},
      {"<size=60>big</size> small", {{"big", false, false, std::nullopt, 60}, {" small"}}},
      // Nesting: the inner colour wins, and closing it restores the outer one.
      {"<color=red>a<color=#0000FF>b</color>c</color>",
       {{"a", false, false, Red}, {"b", false, false, Color{0, 0, 1, 1}}, {"c", false, false, Red}}},
      // Not tags we know, or malformed: kept as text.
      {"1 < 2 and <u>x</u>", {{"1 < 2 and <u>x</u>"}}},
      {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>"}}},
      {"<size=0>x</size>", {{"<size=0>x</size>"}}},
      {"stray </b> close", {{"stray </b> close"}}},
      // An unclosed tag styles to the end.
      {"<b>open", {{"open", true}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.markup), c.runs) << c.markup;
}

TEST(RichTextTest, StripKeepsOnlyTheVisibleText) {
  EXPECT_EQ(StripRichText("<b>Level</b> <color=#FFC93C>12</color>"), "Level 12");
}

}  // namespace
}  // namespace tf
