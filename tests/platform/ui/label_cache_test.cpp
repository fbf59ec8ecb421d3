#include "platform/ui/label_cache.h"

#include "platform/engine/time.h"
#include "tests/platform/ui/ui_test_support.h"

namespace tf {
namespace {

class LabelCacheTest : public testing::UITest {
 protected:
  void TearDown() override {
    LabelCache::Clear();
    UITest::TearDown();
  }
  void RunUntilFrame(int frame) { Frames(frame - Time::frameCount()); }
};

// A caption lasts 300 undrawn frames; drawing it again starts its count over, also while an
// older caption runs out beside it.
TEST_F(LabelCacheTest, CaptionsGoOnlyAfterThreeHundredUndrawnFrames) {
  LabelCache::Clear();
  ASSERT_NE(LabelCache::Get("early", 40, Color::White()), nullptr);
  ASSERT_NE(LabelCache::Get("redrawn", 40, Color::White()), nullptr);
  const int first = Time::frameCount();
  RunUntilFrame(first + 200);
  ASSERT_NE(LabelCache::Get("redrawn", 40, Color::White()), nullptr);
  const int again = Time::frameCount();
  EXPECT_EQ(LabelCache::Size(), 2u);

  RunUntilFrame(first + 300);
  EXPECT_EQ(LabelCache::Size(), 2u) << "300 undrawn frames are still kept";
  RunUntilFrame(first + 301);
  EXPECT_EQ(LabelCache::Size(), 1u);
  RunUntilFrame(again + 300);
  EXPECT_EQ(LabelCache::Size(), 1u);
  RunUntilFrame(again + 301);
  EXPECT_EQ(LabelCache::Size(), 0u);

  // A caption first drawn long after the last sweep that found anything still gets its 300.
  RunUntilFrame(again + 700);
  ASSERT_NE(LabelCache::Get("late", 40, Color::White()), nullptr);
  const int late = Time::frameCount();
  RunUntilFrame(late + 300);
  EXPECT_EQ(LabelCache::Size(), 1u);
  RunUntilFrame(late + 301);
  EXPECT_EQ(LabelCache::Size(), 0u);
}

}  // namespace
}  // namespace tf
