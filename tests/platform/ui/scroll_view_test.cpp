#include "platform/ui/scroll_rect.h"

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/scrollbar.h"
#include "tests/platform/ui/ui_test_support.h"

namespace tf {
namespace {

// A 400-high viewport at y 760..1160 over a 1400-high list, with a vertical bar beside it.
class ScrollViewTest : public testing::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    GameObject* view = Element("view", {540, 960}, {600, 400});
    view->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    view->AddComponent<RectMask2D>();
    GameObject* list = Element("content", {0, 0}, {600, 1400}, view);
    auto& r = RectTransform::Of(*list);
    r.anchorMin = r.anchorMax = {0.5f, 1};
    r.pivot = {0.5f, 1};
    row = Panel("row", {300, -50}, {600, 100}, testing::RedColor, list);
    auto& rowRect = RectTransform::Of(row->gameObject());
    rowRect.anchorMin = rowRect.anchorMax = {0, 1};  // the list's first row, at its top
    row->gameObject().AddComponent<Button>()->AddListener([this] { ++rowClicks; });

    GameObject* track = Element("bar", {900, 960}, {40, 400});
    bar = track->AddComponent<Scrollbar>();
    GameObject* handle = Element("handle", {0, 0}, {0, 0}, track);
    handle->AddComponent<Image>()->color = testing::BlueColor;
    bar->handleRect = &RectTransform::Of(*handle);
    bar->value = 1;

    scroll = view->AddComponent<ScrollRect>();
    scroll->content = &r;
    scroll->verticalScrollbar = bar;
    content = &r;
    Frames(1);
  }
  float ContentTop() const { return content->ScreenRect().y + content->ScreenRect().height; }

  ScrollRect* scroll = nullptr;
  Scrollbar* bar = nullptr;
  RectTransform* content = nullptr;
  Image* row = nullptr;
  int rowClicks = 0;
};

TEST_F(ScrollViewTest, BarValueMovesTheContentAndTheHandle) {
  EXPECT_FLOAT_EQ(ContentTop(), 1160) << "value 1 shows the top";
  EXPECT_NEAR(bar->size, 400.0f / 1400, 1e-4);
  bar->SetValue(0);
  EXPECT_FLOAT_EQ(ContentTop(), 1160 + 1000) << "value 0 shows the bottom";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  Frames(1);
  // The handle sits at the bottom of the track now, and the masked-off row is not drawn.
  EXPECT_EQ(At({900, 780}), testing::BluePixel);
  EXPECT_NE(At({900, 1140}), testing::BluePixel);
  EXPECT_NE(At({540, 1110}), testing::RedPixel);
}

TEST_F(ScrollViewTest, DraggingTheListScrollsWithinItsEndsAndIsNotAClick) {
  EXPECT_EQ(At({540, 1110}), testing::RedPixel) << "the row is visible at the top";
  Press({540, 1110});
  MoveTo({540, 1110 + 300});
  EXPECT_FLOAT_EQ(ContentTop(), 1160 + 300) << "the list follows the finger";
  MoveTo({540, 1110 + 3000});
  EXPECT_FLOAT_EQ(ContentTop(), 1160 + 1000) << "stops at the bottom end";
  Release({540, 1110 + 3000});
  EXPECT_EQ(rowClicks, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(bar->value, 0) << "the bar follows the list";

  // A tap on a row that is scrolled out of the viewport does not reach it.
  Tap({540, 1110 + 1000 + 50});
  EXPECT_EQ(rowClicks, 0);
  bar->SetValue(1);
  Tap({540, 1110});
  EXPECT_EQ(rowClicks, 1);
}

// One notch scrolls wheelStep canvas units, spread over a few frames, only over the view, and
// never past an end, with nothing left over to undo when the wheel turns back.
TEST_F(ScrollViewTest, TheWheelOverTheViewScrollsSmoothlyWithinItsEnds) {
  MoveTo({540, 960});
  Input::FeedScroll({0, -1});
  Frames(1);
  const float firstFrame = ContentTop() - 1160;
  EXPECT_GT(firstFrame, 0) << "a notch towards the user shows what is further down";
  EXPECT_LT(firstFrame, scroll->wheelStep) << "spread over frames, not a jump";
  Frames(30);
  EXPECT_NEAR(ContentTop(), 1160 + scroll->wheelStep, 0.5f);

  MoveTo({200, 300});  // outside the view
  Input::FeedScroll({0, -1});
  Frames(30);
  EXPECT_NEAR(ContentTop(), 1160 + scroll->wheelStep, 0.5f);

  MoveTo({540, 960});
  Input::FeedScroll({0, -20});
  Frames(60);
  EXPECT_FLOAT_EQ(ContentTop(), 1160 + 1000) << "stops at the bottom end";
  Input::FeedScroll({0, 1});
  Frames(60);
  EXPECT_NEAR(ContentTop(), 1160 + 1000 - scroll->wheelStep, 0.5f) << "turning back responds at once";
}

// Let go while moving, the list glides on, slower and slower, and a press on it stops it.
TEST_F(ScrollViewTest, AFlickGlidesOnAndSlowsDownUntilAPressStopsIt) {
  Press({540, 900});
  for (int y = 940; y <= 1060; y += 20) MoveTo({540, static_cast<float>(y)});  // 20 px a frame, upwards
  Release({540, 1060});
  const float released = ContentTop();
  Frames(1);
  const float firstStep = ContentTop() - released;
  EXPECT_GT(firstStep, 10) << "glides on at about the finger's speed";
  EXPECT_LT(firstStep, 30);
  Frames(30);
  const float later = ContentTop();
  Frames(1);
  EXPECT_GT(ContentTop(), later);
  EXPECT_LT(ContentTop() - later, firstStep) << "slower than at the release";
  EXPECT_EQ(rowClicks, 0);

  Press({540, 960});
  const float pressed = ContentTop();
  Frames(10);
  EXPECT_FLOAT_EQ(ContentTop(), pressed) << "a press stops the glide";
  Release({540, 960});
  Frames(10);
  EXPECT_FLOAT_EQ(ContentTop(), pressed);
}

}  // namespace
}  // namespace tf
