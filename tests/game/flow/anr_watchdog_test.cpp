#include "game/flow/anr_watchdog.h"

#include <atomic>
#include <cstdint>

#include "tests/support/engine_fixture.h"

namespace tf::testing {
namespace {

// The real watching thread, on a clock the test moves. Every change (a frame, a step of the
// clock) is followed by a check, so whatever checks the thread makes on its own in between see
// the same state and the outcome never depends on the wall clock.
class AnrWatchdogTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AnrWatchdog::UseClock([this] { return now.load(); });
    AnrWatchdog::Start();
    ASSERT_TRUE(AnrWatchdog::IsRunning());
    stallsBefore = AnrWatchdog::StallsReported();
  }
  void TearDown() override {
    AnrWatchdog::Stop();
    AnrWatchdog::UseClock({});
    EngineTest::TearDown();
  }
  void Frame() {
    Frames(1);  // the engine's end of frame is what counts
    ASSERT_TRUE(AnrWatchdog::CheckNow());
  }
  void Stall(double seconds) {
    now = now + seconds;
    ASSERT_TRUE(AnrWatchdog::CheckNow());
  }
  int Reports() const { return log.Count(LogType::Warning, "ANRSucker: the main loop has not completed a frame"); }

  std::atomic<double> now{1000};
  std::int64_t stallsBefore = 0;
  LogCapture log;
};

TEST_F(AnrWatchdogTest, FramesLessThanFiveSecondsApartAreNeverReported) {
  Frame();
  for (int i = 0; i < 4; ++i) {
    Stall(4.75);
    Frame();
  }
  Stall(4.75);
  EXPECT_EQ(Reports(), 0);
}

TEST_F(AnrWatchdogTest, StallIsReportedOnceAfterFiveSecondsAndRearmsWhenFramesResume) {
  Frame();
  Stall(4.75);
  EXPECT_EQ(Reports(), 0);
  Stall(0.25);
  EXPECT_EQ(Reports(), 1);
  EXPECT_TRUE(log.Contains("for 5 s"));
  Stall(30);  // still the same stall
  EXPECT_EQ(Reports(), 1);

  Frame();  // the loop is back; the next stall counts from here
  Stall(4.75);
  EXPECT_EQ(Reports(), 1);
  Stall(0.25);
  EXPECT_EQ(Reports(), 2);
  EXPECT_EQ(AnrWatchdog::StallsReported() - stallsBefore, 2);
}

}  // namespace
}  // namespace tf::testing
