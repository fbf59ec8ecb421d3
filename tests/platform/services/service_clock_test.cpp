/*
 * Drives service workers with a virtual clock and checks when, where and in what order their
 * posted work runs, then checks the journal and the settings that services use. In frame-driven
 * tests, RunFor and Frames move the clock and each frame end waits for work that has fallen due,
 * so results can be read right afterwards. The window-run test moves the clock by hand and has to
 * wait on futures instead. Work runs on worker threads, so what it shares with the test is atomic,
 * guarded by a mutex or passed through a promise.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/journal.h"
#include "platform/services/service_clock.h"
#include "platform/services/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// Tasks on two different workers append to the same list, so Note takes the mutex. The tests read
// and clear the list without it, after RunFor has let the due work finish.
class ServiceClockTest : public testing::EngineTest {
 protected:
  std::mutex mutex;
  std::vector<std::string> order;
  void Note(const std::string& what) {
    std::lock_guard lock(mutex);
    order.push_back(what);
  }
};

TEST_F(ServiceClockTest, WorkRunsOnItsThreadAfterItsLatencyAndIsDeliveredByTheFrameEnd) {
  ServiceWorker worker("test");
  std::atomic<bool> onWorkerThread{false};
  std::atomic<int> ran{0};
  worker.Post(0.5, [&] {
    onWorkerThread = worker.IsWorkerThread();
    ++ran;
  });
  // 0.45 is short of the 0.5 latency, and the next 0.1 brings the clock to about 0.55, just past
  // it.
  RunFor(0.45);
  EXPECT_EQ(ran.load(), 0);
  RunFor(0.1);
  EXPECT_EQ(ran.load(), 1) << "headless frames wait for work that fell due";
  EXPECT_TRUE(onWorkerThread.load());
}

TEST_F(ServiceClockTest, ChainedWorkAcrossWorkersKeepsAFixedOrderWithinTheFrame) {
  ServiceWorker a("a"), b("b");
  // At 0.1 both a1 and b0 are due. a1 then posts b1 with no delay, which queues behind b0 that was
  // already waiting, and b1 posts a2 last. Repeating the run would expose an order that depended
  // on thread scheduling.
  for (int run = 0; run < 3; ++run) {
    order.clear();
    a.Post(0.1, [&] {
      Note("a1");
      b.Post(0, [&] {
        Note("b1");
        a.Post(0, [&] { Note("a2"); });
      });
    });
    b.Post(0.1, [&] { Note("b0"); });
    RunFor(0.2);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b0", "b1", "a2"})) << "run " << run;
  }
}

TEST_F(ServiceClockTest, WorkPostedDuringAFrameWaitsForTheFrameEnd) {
  ServiceWorker worker("test");
  std::atomic<int> ran{0};
  // A delay of zero makes the work due at once, yet it must not start before the frame end.
  worker.Post(0, [&] { ++ran; });
  EXPECT_EQ(ran.load(), 0);
  Frames(1);
  EXPECT_EQ(ran.load(), 1);
}

// Frame ends before the earliest queued work is due skip the workers altogether; work that is
// still queued behind work that ran, or that running work posts, must keep its own time.
TEST_F(ServiceClockTest, EachTaskRunsAtTheFirstFrameEndThatReachesItsDueTime) {
  ServiceWorker a("a"), b("b");
  // -1 marks a task that never ran and fails the lower bound below. Slot 2 is filled by the task
  // posted from within slot 1's, so its due time is 0.10 + 0.50 = 0.60.
  std::atomic<double> ranAt[4] = {-1, -1, -1, -1};
  a.Post(0.30, [&] { ranAt[0] = ServiceClock::Now(); });
  b.Post(0.10, [&] {
    ranAt[1] = ServiceClock::Now();
    a.Post(0.50, [&] { ranAt[2] = ServiceClock::Now(); });
  });
  b.Post(1.00, [&] { ranAt[3] = ServiceClock::Now(); });
  const double due[4] = {0.30, 0.10, 0.60, 1.00};
  RunFor(1.2);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(ranAt[i].load(), due[i] - 1e-9) << "ran before it was due";
    // The window is one frame of 1/60 second; the 1e-9 absorbs rounding in the summed frame times.
    EXPECT_LT(ranAt[i].load(), due[i] + 1.0 / 60 + 1e-9) << "not at the first frame end past its due time";
  }
}

// Many posts from another thread while frames with nothing due go by: none may be left behind
// by a frame end that read the earliest-due bound as the post was lowering it.
TEST_F(ServiceClockTest, WorkPostedFromAnotherThreadDuringQuietFramesIsNeverLeftBehind) {
  ServiceWorker worker("test");
  constexpr int Posts = 300;
  std::atomic<int> ran{0};
  std::atomic<bool> done{false};
  std::thread poster([&] {
    // One post in three is due at once, 100 of the 300, and the others 0.05 later, so posts keep
    // lowering the earliest due time while frames pass.
    for (int i = 0; i < Posts; ++i) worker.Post(i % 3 == 0 ? 0.0 : 0.05, [&] { ++ran; });
    done = true;
  });
  while (!done) Frames(1);
  // Joining first guarantees that the last post is queued; the 0.1 that follows is longer than the
  // largest delay, so nothing may remain pending.
  poster.join();
  RunFor(0.1);
  EXPECT_EQ(ran.load(), Posts);
  EXPECT_EQ(worker.Pending(), 0u);
}

// Window runs let workers go at their own pace: released work runs without waiting for a frame
// end, and work that is not yet due stays queued however often the clock moves.
TEST_F(ServiceClockTest, WindowRunsReleaseWorkAsTheClockReachesIt) {
  ServiceWorker worker("test");
  // The 30 seconds are real time, a ceiling that turns work that is never released into a failure
  // instead of a hang.
  auto ranBy = [](std::future<void>& f) { return f.wait_for(std::chrono::seconds(30)) == std::future_status::ready; };
  ServiceClock::Advance(1.0, false);
  std::promise<void> late, marker, now;
  std::atomic<bool> lateRan{false};
  // Posted at clock 1.0 with a delay of 0.5, so it is due at 1.5: the move to 1.4 must leave it
  // queued and the move to 1.5 must release it.
  worker.Post(0.5, [&] {
    lateRan = true;
    late.set_value();
  });
  ServiceClock::Advance(1.4, false);
  worker.Post(0, [&] { marker.set_value(); });  // runs in due order on the same thread
  auto markerRan = marker.get_future();
  ASSERT_TRUE(ranBy(markerRan));
  // The marker has already run on this worker, so a false here means the task was held back, not
  // that the thread had yet to wake.
  EXPECT_FALSE(lateRan.load()) << "released before the clock reached it";
  ServiceClock::Advance(1.5, false);
  auto lateDone = late.get_future();
  EXPECT_TRUE(ranBy(lateDone));
  std::thread([&] { worker.Post(0, [&] { now.set_value(); }); }).join();
  auto nowDone = now.get_future();
  EXPECT_TRUE(ranBy(nowDone)) << "work due at once waits for nothing in a window run";
}

TEST_F(ServiceClockTest, JournalKeepsRowsInOrderFromAnyThreadAndInTheFile) {
  Journal::Clear();
  auto file = TempDir() / "journal.sqlite";
  ASSERT_TRUE(Journal::Open(file));
  ServiceWorker worker("svc");
  worker.Post(0.1, [] { Journal::Append("Analytics", "LogEvent", "level_start", {{"level", 3}}); });
  RunFor(0.2);
  Journal::Append("Ads", "Show", "Interstitial");
  Journal::Close();

  // The rows stay readable from memory after the file is closed; ReadFile below then checks the
  // stored copy separately.
  auto rows = Journal::Entries();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "level_start");
  EXPECT_NEAR(rows[0].virtualTime, 0.1, 0.02);
  EXPECT_EQ(Journal::Entries({.service = "Ads"}).size(), 1u);

  std::vector<JournalEntry> stored;
  ASSERT_TRUE(Journal::ReadFile(file, {.name = "level_start"}, stored));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].payload, (nlohmann::json{{"level", 3}}));
  std::string table = Journal::FormatTable(stored);
  EXPECT_NE(table.find("level_start"), std::string::npos);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 2);
  // One row makes one line, so the whole text parses as a single JSON object.
  EXPECT_EQ(nlohmann::json::parse(Journal::FormatJsonLines(stored))["service"], "Analytics");
}

TEST_F(ServiceClockTest, SettingsFallBackOnMissingOrMistypedValues) {
  ServiceSettings::Reset();
  ServiceSettings::Override("/ads/fill", 0.25);
  ServiceSettings::Override("/consent/region", "eea");
  EXPECT_DOUBLE_EQ(ServiceSettings::Value<double>("/ads/fill", 1.0), 0.25);
  EXPECT_EQ(ServiceSettings::Value<std::string>("/consent/region", "other"), "eea");
  EXPECT_EQ(ServiceSettings::Value<std::string>("/ads/fill", "x"), "x") << "a number is not a text";
  EXPECT_FALSE(ServiceSettings::Offline());
  // Capturing starts here, so the single error counted is the one from loading the missing file.
  LogCapture log;
  EXPECT_FALSE(ServiceSettings::Load(Fixture("content/no-such-services.json")));
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

}  // namespace
}  // namespace tf
