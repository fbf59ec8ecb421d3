#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/journal.h"
#include "platform/services/service_clock.h"
#include "platform/services/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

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
  RunFor(0.45);
  EXPECT_EQ(ran.load(), 0);
  RunFor(0.1);
  EXPECT_EQ(ran.load(), 1) << "headless frames wait for work that fell due";
  EXPECT_TRUE(onWorkerThread.load());
}

TEST_F(ServiceClockTest, ChainedWorkAcrossWorkersKeepsAFixedOrderWithinTheFrame) {
  ServiceWorker a("a"), b("b");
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
  worker.Post(0, [&] { ++ran; });
  EXPECT_EQ(ran.load(), 0);
  Frames(1);
  EXPECT_EQ(ran.load(), 1);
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
  LogCapture log;
  EXPECT_FALSE(ServiceSettings::Load(Fixture("content/no-such-services.json")));
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

}  // namespace
}  // namespace tf
