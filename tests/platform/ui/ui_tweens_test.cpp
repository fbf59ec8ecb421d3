/*
 * Runs UI tweens frame by frame against real canvas elements and checks the values they write,
 * when they end and who owns them. A test places an element, starts a tween on it, advances a
 * counted number of frames and reads the component back. The expected numbers rest on 60 frames a
 * second, so 15 frames are half of a 0.5 s tween. The two string helpers at the end serve the
 * rich-text typewriter test, which compares what a player would read with the untagged sentence.
 */
#include "platform/ui/ui_tweens.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/lifecycle.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_test_support.h"

namespace tf {
namespace {

class UITweensTest : public testing::UITest {
 protected:
  // Placing the element at zero makes the half-way values plain fractions of the target: 0.75 *
  // 100 = 75 and 0.75 * 360 = 270.
  RectTransform& Rect(const char* name) { return RectTransform::Of(*Element(name, {0, 0}, {100, 100})); }
};

TEST_F(UITweensTest, FillReachesItsEndWithTheDefaultEase) {
  Image* bar = Panel("bar", {540, 960}, {400, 40}, testing::RedColor);
  bar->type = ImageType::Filled;
  bar->fillAmount = 0;
  int calls = 0;
  // The returned handle is dropped, so the tween has to run to its end without anyone holding it.
  UITweens::FillAmount(*bar, 1, 0.5f).OnComplete([&] { ++calls; });
  Frames(15);  // half-way: OutQuad(0.5) = 0.75 of the way
  EXPECT_NEAR(bar->fillAmount, 0.75f, 1e-4);
  Frames(15);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(UITweensTest, AnchoredPositionReachesItsEndAndSingleAxesLeaveTheOtherFree) {
  struct Case {
    const char* name;
    std::function<Tween(RectTransform&)> start;
    int freeAxis;  // moved by someone else half-way (-1: none)
    Vector2 half, end;
  } cases[] = {
      {"both", [](RectTransform& r) { return UITweens::AnchorPos(r, {100, -40}, 0.5f); }, -1, {75, -30}, {100, -40}},
      {"x", [](RectTransform& r) { return UITweens::AnchorPosX(r, 100, 0.5f); }, 1, {75, 0}, {100, 7}},
      {"y", [](RectTransform& r) { return UITweens::AnchorPosY(r, 360, 0.5f); }, 0, {0, 270}, {7, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& r = Rect(c.name);
    Tween tween = c.start(r);
    Frames(15);
    EXPECT_NEAR(r.anchoredPosition.x, c.half.x, 1e-3);
    EXPECT_NEAR(r.anchoredPosition.y, c.half.y, 1e-3);
    // Writing 7 to the axis the tween does not own shows whether it writes that axis back. A tween
    // that stored the whole vector would end at {100, 0} instead of {100, 7}.
    if (c.freeAxis == 0) r.anchoredPosition.x = 7;
    if (c.freeAxis == 1) r.anchoredPosition.y = 7;
    Frames(15);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(r.anchoredPosition, c.end);
  }
}

TEST_F(UITweensTest, KillingOrDestroyingTheObjectEndsEachKindSilently) {
  struct Kind {
    const char* name;
    std::function<Tween(GameObject&)> start;
  } kinds[] = {
      {"colour", [](GameObject& o) { return UITweens::ToColor(*o.AddComponent<Image>(), Color::Black(), 1); }},
      {"fade", [](GameObject& o) { return UITweens::Fade(*o.AddComponent<Image>(), 0, 1); }},
      {"fill", [](GameObject& o) { return UITweens::FillAmount(*o.AddComponent<Image>(), 0, 1); }},
      {"anchored", [](GameObject& o) { return UITweens::AnchorPos(RectTransform::Of(o), {300, 300}, 1); }},
      {"anchored x", [](GameObject& o) { return UITweens::AnchorPosX(RectTransform::Of(o), 300, 1); }},
      {"anchored y", [](GameObject& o) { return UITweens::AnchorPosY(RectTransform::Of(o), 300, 1); }},
      {"typewriter", [](GameObject& o) { return UITweens::Typewriter(*o.AddComponent<Text>(), "abcdefghij", 1); }},
  };
  for (const Kind& k : kinds) {
    for (bool destroy : {false, true}) {
      SCOPED_TRACE(::testing::Message() << k.name << (destroy ? " destroyed" : " killed"));
      GameObject* o = Element(k.name, {540, 960}, {200, 200});
      // The callback holds a reference to this loop-local counter, so no tween may outlive the
      // iteration; the final ActiveCount check covers that.
      int calls = 0;
      Tween tween = k.start(*o).OnComplete([&] { ++calls; });
      Frames(10);
      ASSERT_TRUE(tween.IsActive());
      if (destroy) {
        Destroy(o);
        Frames(1);
      } else {
        EXPECT_EQ(Tweens::Kill(o), 1) << "the tween belongs to the element's object";
        Destroy(o);
      }
      EXPECT_FALSE(tween.IsActive());
      // The tween lasts 60 frames and has used about 10, so 70 more would carry a surviving one
      // past its end and raise the counter.
      Frames(70);
      EXPECT_EQ(calls, 0);
      EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
  }
}

// Removes every complete tag ("<...>" with no '<' inside); leaves a stray or cut-off '<'.
std::string StripTags(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    size_t close = s[i] == '<' ? s.find('>', i) : std::string::npos;
    // With no later '<', find returns npos, which is larger than any position, so the tag counts
    // as complete. In "a<<b>" the first '<' is kept because another one comes before the '>', and
    // the result is "a<".
    if (close != std::string::npos && s.find('<', i + 1) > close) {
      i = close;
      continue;
    }
    out += s[i];
  }
  return out;
}

size_t Occurrences(const std::string& s, const std::string& part) {
  size_t n = 0;
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

TEST_F(UITweensTest, TypewriterIntoRichTextNeverShowsHalfATag) {
  const std::string markup = "Pull the <color=#ff8800><b>tooth</b></color> out!";
  const std::string plain = "Pull the tooth out!";
  auto* caption = Element("LevelDescription", {540, 960}, {900, 300})->AddComponent<Text>();
  caption->text = markup;  // as authored; the typewriter starts it from nothing
  UITweens::Typewriter(*caption, markup, 0.5f);
  std::vector<std::string> shown;
  // The tween takes 30 frames, so the last five samples show the finished text.
  for (int i = 0; i < 35; ++i) {
    Frames(1);  // drawn every frame, so each part is laid out as rich text too
    shown.push_back(caption->text);
  }
  EXPECT_LT(StripTags(shown.front()).size(), 3u) << "typed from nothing, not shown as authored first";
  EXPECT_EQ(shown.back(), markup);
  size_t previous = 0;
  for (const std::string& s : shown) {
    std::string visible = StripTags(s);
    EXPECT_EQ(plain.substr(0, visible.size()), visible) << "in order, no cut tag: " << s;
    EXPECT_GE(visible.size(), previous) << s;
    // A part that stops inside "tooth" has opened both tags and must already carry their closing
    // halves.
    EXPECT_EQ(Occurrences(s, "<b>"), Occurrences(s, "</b>")) << s;
    EXPECT_EQ(Occurrences(s, "<color="), Occurrences(s, "</color>")) << s;
    previous = visible.size();
  }
}

TEST_F(UITweensTest, TypewriterIntoPlainTextTypesTagsAsCharacters) {
  auto* caption = Element("plain", {540, 960}, {900, 300})->AddComponent<Text>();
  caption->richText = false;
  const std::string raw = "<b>ab</b>";
  // Nine characters in 60 linear frames is 0.15 a frame, so a prefix such as "<b" stays up for
  // several frames and cannot be skipped between two samples.
  UITweens::Typewriter(*caption, raw, 1).SetEase(Ease::Linear);
  bool sawCutTag = false;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    EXPECT_EQ(raw.substr(0, caption->text.size()), caption->text);
    sawCutTag |= caption->text == "<b";
  }
  EXPECT_TRUE(sawCutTag) << "a text that shows tags literally types them one character at a time";
  EXPECT_EQ(caption->text, raw);
}

}  // namespace
}  // namespace tf
