/*
 * Checks how text is revealed character by character without breaking its markup. TypewriterText
 * is tested alone first, by asking for prefixes of a given visible length. Tweens::Typewriter is
 * then run over frames with a callback that records what it writes, and StripTags reduces those
 * writes to their visible characters for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/tween/tween.h"
#include "platform/tween/typewriter.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

struct PrefixCase {
  const char* text;
  bool rich;
  int count;
  const char* expected;
};

TEST(TypewriterTextTest, PrefixesKeepTagsWholeAndClosed) {
  // With rich set, count covers visible characters only, and tags still open at the cut are closed
  // innermost first. A tag opening right at the cut is left out, so two characters of
  // "ab<size=40>cd</size>" give "ab". Without rich, tag characters count like others.
  const PrefixCase cases[] = {
      {"<b>Hello</b> world", true, 0, ""},
      {"<b>Hello</b> world", true, 3, "<b>Hel</b>"},
      {"<b>Hello</b> world", true, 5, "<b>Hello</b>"},
      {"<b>Hello</b> world", true, 6, "<b>Hello</b> "},
      {"<color=#ff0000>Hi</color>!", true, 1, "<color=#ff0000>H</color>"},
      {"<b><i>ab</i>c</b>", true, 1, "<b><i>a</i></b>"},
      {"<b><i>ab</i>c</b>", true, 2, "<b><i>ab</i></b>"},
      {"<b><i>ab</i>c</b>", true, 3, "<b><i>ab</i>c</b>"},
      {"ab<size=40>cd</size>", true, 2, "ab"},
      {"a<br>b", true, 1, "a"},  // a tag with no closer is kept as written, never invented
      {"a<br>b", true, 2, "a<br>b"},
      {"a < b", true, 3, "a <"},  // not a tag: an ordinary character
      {"x<b", true, 2, "x<"},
      {"<b>x</b>", false, 3, "<b>"},
      {"h\xC3\xA9llo", true, 2, "h\xC3\xA9"},  // "hé": one character, two bytes
      {"<b>Hi</b>", true, 99, "<b>Hi</b>"},
  };
  for (const PrefixCase& c : cases)
    EXPECT_EQ(TypewriterText(c.text, c.rich).Prefix(c.count), c.expected) << c.text << " @" << c.count;
  // Eleven characters, although the two-byte letter makes twelve bytes outside the tags.
  EXPECT_EQ(TypewriterText("<b>Hello</b> w\xC3\xB6rld", true).VisibleCount(), 11);
}

// Removes every complete tag; leaves anything else, including a stray '<'.
std::string StripTags(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '<') {
      size_t close = s.find('>', i);
      // Another '<' before the '>' means this one opens no tag; npos compares greater than close,
      // so the last tag passes too. "a < <b>" keeps its first '<', drops "<b>" and becomes "a < ".
      if (close != std::string::npos && s.find('<', i + 1) > close) {
        i = close;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

class TypewriterTest : public testing::EngineTest {};

TEST_F(TypewriterTest, TypesInOrderWithoutEverShowingHalfATag) {
  const std::string text = "Pull the <color=#ff8800><b>tooth</b></color> out!";
  const std::string plain = "Pull the tooth out!";
  GameObject* label = GameObject::Create("LevelDescription");
  std::vector<std::string> shown;
  Tweens::Typewriter(label, [&](const std::string& s) { shown.push_back(s); }, text, 0.5f).SetEase(Ease::Linear);
  Frames(40);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), text);
  EXPECT_EQ(shown.front(), "") << "the text starts empty rather than as authored";
  size_t previous = 0;
  for (const std::string& s : shown) {
    std::string visible = StripTags(s);
    EXPECT_EQ(plain.substr(0, visible.size()), visible) << s;
    // The first write is empty and has no predecessor to exceed; comparing addresses singles out
    // that element.
    if (&s != &shown.front()) {
      EXPECT_GT(visible.size(), previous) << "each write adds characters: " << s;
    }
    EXPECT_EQ(std::count(s.begin(), s.end(), '<'), std::count(s.begin(), s.end(), '>')) << s;
    previous = visible.size();
  }
  // Progress is 19 / 30, about 0.63 characters a frame, so no frame needs to reveal two at once.
  EXPECT_GE(shown.size(), 19u) << "30 frames for 19 characters: every character gets its own step";
}

TEST_F(TypewriterTest, StopsWritingOnceItsTextObjectIsGone) {
  GameObject* label = GameObject::Create("label");
  int writes = 0;
  std::string last;
  Tweens::Typewriter(label, [&](const std::string& s) { ++writes, last = s; }, "abcdefghij", 1).SetEase(Ease::Linear);
  Frames(30);
  Destroy(label);
  Frames(1);
  // Counted only after the frame in which the destruction takes effect, since a write during that
  // frame is still allowed. At frame 31 progress is about 5.17 of 10 characters, so the last text
  // still has five.
  int before = writes;
  Frames(60);
  EXPECT_EQ(writes, before);
  EXPECT_EQ(last.size(), 5u);
}

}  // namespace
}  // namespace tf
