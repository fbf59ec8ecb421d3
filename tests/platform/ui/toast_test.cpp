#include "platform/ui/toast.h"

#include <thread>

#include "platform/engine/time.h"
#include "platform/render/texture.h"
#include "platform/ui/label_cache.h"

#include "tests/platform/ui/ui_test_support.h"

namespace tf {
namespace {

class ToastTest : public testing::UITest {};

TEST_F(ToastTest, MessagesShowOneAfterAnotherForTheirDurations) {
  Toast::Show("first");
  Toast::Show("second", true);
  EXPECT_EQ(Toast::current(), "") << "nothing shows before the next frame draws";
  Frames(1);
  EXPECT_EQ(Toast::current(), "first");
  EXPECT_EQ(Toast::queued(), 1u);

  Frames(119);  // 2 s is 120 frames of 1/60 s
  EXPECT_EQ(Toast::current(), "first") << "still inside its 2 s";
  Frames(1);
  EXPECT_EQ(Toast::current(), "second");
  EXPECT_EQ(Toast::queued(), 0u);

  Frames(209);
  EXPECT_EQ(Toast::current(), "second") << "a long toast lasts 3.5 s";
  Frames(1);
  EXPECT_EQ(Toast::current(), "");
}

TEST_F(ToastTest, ToastIsADarkPillNearTheBottomAndUnscaledTimeDrivesIt) {
  Time::SetTimeScale(0);
  Toast::Show("Video is not ready");
  Frames(1);
  // Just inside the pill's lower edge, 14 % up from the bottom, below the caption.
  Pixel p = testing::UITest::At({540, Screen::height() * 0.14f + 8});
  Pixel edge = testing::UITest::At({540, Screen::height() * 0.5f});
  EXPECT_EQ(edge, testing::BlackPixel);
  EXPECT_GT(p.r, 20);
  EXPECT_LT(p.r, 80);
  RunFor(Toast::ShortSeconds + 0.1);
  EXPECT_EQ(Toast::current(), "") << "paused game time does not hold a toast";
}

// A message wider than the screen wraps, an address too long for one line included, instead
// of being cut off at the pill's edge: every character is on screen.
TEST_F(ToastTest, ALongMessageWrapsOntoLinesThatFitTheScreen) {
  const std::string text =
      "No browser could open the link. The privacy policy is at "
      "https://tidewharf.example/legal/privacy-policy/tiny-fixes/android/index.html";
  const std::vector<std::string> lines = Toast::Lines(text);
  ASSERT_GT(lines.size(), 2u);
  std::string joined, unbroken;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    Texture* t = LabelCache::Get(line, 40, {1, 1, 1, 1});
    ASSERT_TRUE(t);
    EXPECT_LE(t->pixelWidth(), Toast::MaxLineWidth());
    EXPECT_FALSE(line.empty());
    joined += line;
  }
  for (char c : text)
    if (c != ' ') unbroken += c;
  std::erase(joined, ' ');
  EXPECT_EQ(joined, unbroken) << "nothing is lost or repeated at the breaks";
  EXPECT_EQ(Toast::Lines("Loading Consent!"), std::vector<std::string>{"Loading Consent!"});

  // The pill grows upwards over the lines: well above a one-line pill's top, in its padding
  // beside the text, it is still dark.
  Toast::Show(text, true);
  Frames(1);
  Pixel above = testing::UITest::At({Screen::width() * 0.05f + 24, Screen::height() * 0.14f + 140});
  EXPECT_GT(above.r, 20);
  EXPECT_LT(above.r, 80);
}

TEST_F(ToastTest, AMessageAfterAQuietSpellOrAClearShowsAgain) {
  Toast::Show("first");
  Frames(121);
  ASSERT_EQ(Toast::current(), "");
  Frames(30);
  Toast::Show("after a while");
  Frames(1);
  EXPECT_EQ(Toast::current(), "after a while");
  Toast::Show("dropped");
  Toast::Clear();
  Frames(1);
  EXPECT_EQ(Toast::current(), "");
  EXPECT_EQ(Toast::queued(), 0u);
  Toast::Show("after the clear");
  Frames(120);
  EXPECT_EQ(Toast::current(), "after the clear") << "it runs its whole 2 s";
  Frames(1);
  EXPECT_EQ(Toast::current(), "");
}

TEST_F(ToastTest, ShowFromAnotherThreadQueues) {
  std::thread worker([] { Toast::Show("from a callback"); });
  worker.join();
  Frames(1);
  EXPECT_EQ(Toast::current(), "from a callback");
}

}  // namespace
}  // namespace tf
