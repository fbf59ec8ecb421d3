#include "platform/ui/toast.h"

#include <thread>

#include "platform/engine/time.h"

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

TEST_F(ToastTest, ShowFromAnotherThreadQueues) {
  std::thread worker([] { Toast::Show("from a callback"); });
  worker.join();
  Frames(1);
  EXPECT_EQ(Toast::current(), "from a callback");
}

}  // namespace
}  // namespace tf
