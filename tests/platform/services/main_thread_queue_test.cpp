// How stand-ins hand their events to the main thread: queued until the next drain, in order,
// and never wedged by a callback that throws or drains again.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/main_thread_queue.h"

namespace tf {
namespace {

TEST(MainThreadQueueTest, CallbacksRunAtTheNextDrainInOrderAndWhatTheyQueueWaitsForTheOneAfter) {
  MainThreadQueue queue;
  std::vector<std::string> ran;
  std::thread([&] {
    queue.Deliver([&] {
      ran.push_back("a");
      queue.Deliver([&] { ran.push_back("c"); });
      queue.Drain();  // from inside a callback: nothing more runs now
    });
    queue.Deliver([&] { ran.push_back("b"); });
  }).join();
  EXPECT_TRUE(ran.empty()) << "delivered for the main thread, not run where raised";
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(MainThreadQueueTest, ACallbackThatThrowsDropsTheRestOfItsDrainButNotLaterDeliveries) {
  MainThreadQueue queue;
  std::vector<std::string> ran;
  queue.Deliver([] { throw std::runtime_error("broken callback"); });
  queue.Deliver([&] { ran.push_back("dropped with its drain"); });
  EXPECT_THROW(queue.Drain(), std::runtime_error);
  queue.Deliver([&] { ran.push_back("later"); });
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"later"}));
}

TEST(MainThreadQueueTest, RaisingOnTheStandInsThreadRunsAtOnceAndResetGoesBack) {
  MainThreadQueue queue;
  int ran = 0;
  queue.SetRaiseOnMainThread(false);
  queue.Deliver([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  queue.Reset();
  queue.Deliver([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  queue.Drain();
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace tf
