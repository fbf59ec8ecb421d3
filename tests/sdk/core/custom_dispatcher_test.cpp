/*
 * Checks the dispatcher that carries actions from other threads to the thread that ticks it. Tick
 * drains the queue in order, including actions queued during the drain, and an exception is
 * reported without stopping the rest. The tests also ask from a second thread whether the
 * dispatcher is idle, and let several producers queue actions while it drains. Recording links
 * stand in for the real services, so reports can be read from their journal.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/android/android_plugins.h"
#include "platform/storage/player_prefs.h"
#include "sdk/core/custom_dispatcher.h"
#include "tests/sdk/core/recording_links.h"

namespace Monetization {
namespace {

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tf::PlayerPrefs::DeleteAll();
    links->Install();
  }
  void TearDown() override {
    testing::RecordingLinks::Uninstall();
    tf::PlayerPrefs::DeleteAll();
  }
  std::shared_ptr<testing::RecordingLinks> links = std::make_shared<testing::RecordingLinks>();
  CustomDispatcher dispatcher;
  std::vector<std::string> ran;
};

TEST_F(DispatcherTest, RunsInQueueOrderAndAThrowDoesNotStopTheDrain) {
  struct Case {
    int useLogs;
    bool logged;
  };
  // Only a stored value of exactly 1 sends the error to the device log. With 0 or 2 the exception
  // goes to AppMetrica as unhandled instead.
  for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
    SCOPED_TRACE(c.useLogs);
    tf::PlayerPrefs::SetInt("UseLogs", c.useLogs);
    ran.clear();
    // The cases share the journal; without clearing it, a later case would find the report of an
    // earlier one.
    links->journal.clear();
    tf::DeviceLogCapture device;
    dispatcher.Enqueue([&] { ran.push_back("A"); });
    dispatcher.Enqueue([&] {
      ran.push_back("B");
      throw std::runtime_error("B failed");
    });
    // An empty action in the middle of the queue must not keep C from running.
    dispatcher.Enqueue(nullptr);
    dispatcher.Enqueue([&] { ran.push_back("C"); });
    dispatcher.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(device.Count(tf::LogType::Error, "[Dispatcher] Exception > Message : B failed"), c.logged ? 1 : 0);
    EXPECT_EQ(links->Saw("AppMetrica.Unhandled B failed"), !c.logged);
    EXPECT_TRUE(dispatcher.IsIdle());
  }
}

TEST_F(DispatcherTest, ActionsQueuedByARunningActionRunInTheSameTick) {
  dispatcher.Enqueue([&] {
    ran.push_back("outer");
    // Goes to the end of the queue, behind "next", which was already waiting.
    dispatcher.Enqueue([&] { ran.push_back("inner"); });
  });
  dispatcher.Enqueue([&] { ran.push_back("next"); });
  dispatcher.Tick();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "next", "inner"}));
  EXPECT_TRUE(dispatcher.IsIdle());
}

// A reader on another thread (a service waiting for the main thread to catch up) must not see
// the dispatcher idle while a drain still has actions to run, queued before it or by it.
TEST_F(DispatcherTest, IsNotIdleUntilTheDrainHasRunEverything) {
  std::vector<bool> idleSeen;
  // Asks from a new thread and waits for the answer inside the running action. If the dispatcher
  // ran actions under a lock that IsIdle also takes, this would hang.
  auto note = [&] { idleSeen.push_back(std::async(std::launch::async, [&] { return dispatcher.IsIdle(); }).get()); };
  dispatcher.Enqueue(note);
  dispatcher.Enqueue([&] {
    note();
    dispatcher.Enqueue(note);
  });
  dispatcher.Enqueue(note);
  EXPECT_FALSE(dispatcher.IsIdle());
  dispatcher.Tick();
  // Four readings come from the first note, the one made inside the second action, the third
  // queued note and the one queued by the second action. Even the last sees false, since it is
  // itself still running.
  EXPECT_EQ(idleSeen, (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(dispatcher.IsIdle());
}

TEST_F(DispatcherTest, ProducersOnSeveralThreadsLoseNothingAndKeepTheirOwnOrder) {
  constexpr int Producers = 4, PerProducer = 2000;
  std::vector<std::vector<int>> seen(Producers);
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int p = 0; p < Producers; ++p)
    threads.emplace_back([&, p] {
      // The actions run inside Tick on the test's thread, so the lists need no lock. Copying p and
      // i fixes the values at the time of queueing.
      for (int i = 0; i < PerProducer; ++i) dispatcher.Enqueue([&seen, p, i] { seen[p].push_back(i); });
      ++finished;
    });
  // Drain while they produce: actions arrive during ticks as well as between them.
  while (finished < Producers) dispatcher.Tick();
  for (auto& t : threads) t.join();
  dispatcher.Tick();
  // Order is checked within each producer only; how the producers interleave is left open.
  for (int p = 0; p < Producers; ++p) {
    ASSERT_EQ(seen[p].size(), static_cast<size_t>(PerProducer)) << "producer " << p;
    for (int i = 0; i < PerProducer; ++i) ASSERT_EQ(seen[p][i], i);
  }
}

}  // namespace
}  // namespace Monetization
