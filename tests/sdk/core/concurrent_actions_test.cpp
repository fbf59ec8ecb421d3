/*
 * Checks the queue of delayed actions, whose delays count down by frame deltas, scaled or
 * unscaled, as it is ticked. The tests step the engine one frame at a time and tick after it,
 * which makes the firing frame predictable. They cover the delay itself, the order of actions due
 * together, actions added by a running action, exceptions and adding from other threads. Actions
 * run inside Tick, on the thread that calls it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/time.h"
#include "sdk/core/concurrent_actions.h"
#include "tests/support/engine_fixture.h"

namespace Monetization {
namespace {

// The service is ticked after each engine frame, when the frame's deltas are in place.
class DelayedActionsTest : public tf::testing::EngineTest {
 protected:
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      actions.Tick();
    }
  }
  ConcurrentActions actions;
  std::vector<std::string> ran;
};

TEST_F(DelayedActionsTest, ZeroDelayRunsOnTheNextTick) {
  actions.AddAction([&] { ran.push_back("now"); }, 0, true);
  // A negative delay is due at once, like zero, but it still waits for a tick and keeps its place
  // behind "now".
  actions.AddAction([&] { ran.push_back("past"); }, -1, false);
  EXPECT_TRUE(ran.empty());
  Tick();
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "past"}));
}

TEST_F(DelayedActionsTest, FiresOnTheFirstTickWhoseSummedDeltasReachTheDelay) {
  struct Case {
    bool ignoreTimeScale;
    float timeScale;
    bool fires;
  };
  for (Case c : {Case{true, 1, true}, Case{false, 1, true}, Case{true, 0, true}, Case{false, 0, false},
                 Case{true, 0.5f, true}}) {
    SCOPED_TRACE(testing::Message() << "unscaled " << c.ignoreTimeScale << " scale " << c.timeScale);
    tf::Time::SetTimeScale(c.timeScale);
    double firedAt = -1, before = -1;
    const double start = c.ignoreTimeScale ? tf::Time::unscaledTime() : tf::Time::time();
    actions.AddAction([&] { firedAt = c.ignoreTimeScale ? tf::Time::unscaledTime() : tf::Time::time(); }, 1.0f,
                      c.ignoreTimeScale);
    // Gives up after 180 frames, or 3 seconds at 60 frames a second, which is ample for a
    // one-second delay. At time scale 0 the scaled sum stays at 0, so that case uses up the loop.
    for (int frame = 0; frame < 180 && firedAt < 0; ++frame) {
      before = c.ignoreTimeScale ? tf::Time::unscaledTime() : tf::Time::time();
      Tick();
    }
    if (!c.fires) {
      EXPECT_LT(firedAt, 0);
      // The unfired action holds a reference to this iteration's firedAt. Left queued, it would
      // fire in a later case and write to a variable that is gone.
      actions.Clear();
      continue;
    }
    // Deltas are summed in 32-bit floats, so the mark may be met one frame late, never early.
    ASSERT_GE(firedAt, 0);
    // Sixty deltas of 1/60 add up to about 1. If rounding leaves the sum just short, frame 61
    // fires at about 1.017, which the upper bound still allows.
    EXPECT_GE(firedAt - start, 1.0 - 1e-4);
    EXPECT_LT(before - start, 1.0 + 1e-4);
    EXPECT_LT(firedAt - start, 1.0 + 1.0 / 60 + 1e-4);
  }
}

TEST_F(DelayedActionsTest, SameFrameExpiriesRunInInsertionOrder) {
  // A frame lasts about 0.0167 s, so 0.015 and 0.01 both expire on the first tick and run as
  // added, not by delay. The 0.05 needs three frames, and the four ticked leave one for rounding.
  actions.AddAction([&] { ran.push_back("long"); }, 0.05f, true);
  actions.AddAction([&] { ran.push_back("first"); }, 0.015f, true);
  actions.AddAction([&] { ran.push_back("second"); }, 0.01f, true);
  Tick();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  Tick(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "long"}));
}

TEST_F(DelayedActionsTest, AnActionAddedByARunningActionIsExaminedInTheSamePass) {
  actions.AddAction(
      [&] {
        ran.push_back("outer");
        actions.AddAction([&] { ran.push_back("inner"); }, 0, false);
        actions.AddAction([&] { ran.push_back("later"); }, 0.02f, false);  // counts this frame already
      },
      0, false);
  Tick();
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
  // "later" has counted 0.0167 s on the first tick and reaches 0.033 now. Had the first frame not
  // counted, it would stand at 0.0167 and still wait.
  Tick();
  EXPECT_EQ(ran.back(), "later");
}

TEST_F(DelayedActionsTest, AThrowingActionStaysAndRunsAgainNextTick) {
  int attempts = 0;
  actions.AddAction(
      [&] {
        if (++attempts < 3) throw std::runtime_error("not yet");
      },
      0, true);
  actions.AddAction([&] { ran.push_back("after"); }, 0, true);
  // The exception leaves Tick before "after" is reached, and the failed action stays at the front
  // of the queue. The third attempt succeeds and lets both finish.
  for (int i = 0; i < 2; ++i) {
    Frames(1);
    EXPECT_THROW(actions.Tick(), std::runtime_error);
  }
  EXPECT_TRUE(ran.empty());
  Tick();
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
  Tick();
  EXPECT_EQ(attempts, 3);
}

TEST_F(DelayedActionsTest, AddsFromOtherThreadsAreNeitherLostNorRunOffTheMainThread) {
  constexpr int Threads = 4, PerThread = 500;
  const auto mainThread = std::this_thread::get_id();
  std::atomic<int> count{0}, offMain{0}, finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < PerThread; ++i)
        actions.AddAction(
            [&] {
              ++count;
              if (std::this_thread::get_id() != mainThread) ++offMain;
            },
            0, true);
      // Raised after the thread's last add has returned. When the loop below sees all four,
      // nothing more can arrive, and one further tick runs what is left.
      ++finished;
    });
  while (finished < Threads) Tick();
  for (auto& t : threads) t.join();
  Tick();
  EXPECT_EQ(count, Threads * PerThread);
  EXPECT_EQ(offMain, 0);
  Tick();
  EXPECT_TRUE(actions.IsIdle());
}

}  // namespace
}  // namespace Monetization
