// Sequences started, resumed and ended over and over take memory only until their frames and
// records have been made once for the most that ever run at once; from then on the same traffic
// allocates nothing.

#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/game_object.h"
#include "platform/engine/sequence.h"
#include "tests/support/allocation_count.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class Steps : public Behaviour {
 public:
  Sequence OneFrame() { co_await NextFrame(); }
  Sequence GameTime() {
    co_await WaitSeconds(0.05f);
    co_await WaitRealtime(0.05f);
  }
  // A bigger frame than the others, in another size class.
  Sequence WithLocals() {
    volatile char scratch[300] = {};
    co_await NextFrame();
    scratch[299] = 1;
  }
  Sequence Outer() {
    co_await Inner();
    co_await NextFrame();
  }
  Sequence Inner() { co_await NextFrame(); }
  Sequence EndsAtOnce() { co_return; }
  Sequence Forever() {
    for (;;) co_await NextFrame();
  }
};

class SequenceAllocationTest : public testing::EngineTest {
 protected:
  void RunOut() {
    for (int i = 0; i < 60 && SequenceScheduler::RunningCount() > 0; ++i) Frames(1);
  }
};

TEST_F(SequenceAllocationTest, RepeatedStartsAllocateNothingOnceWarm) {
  struct Case {
    const char* name;
    void (*pass)(Steps&);
  };
  const Case cases[] = {
      {"one-frame waits, several at once",
       [](Steps& s) {
         for (int i = 0; i < 4; ++i) s.StartSequence(s.OneFrame());
       }},
      {"game and real time waits", [](Steps& s) { s.StartSequence(s.GameTime()); }},
      {"frames of two sizes",
       [](Steps& s) {
         s.StartSequence(s.WithLocals());
         s.StartSequence(s.OneFrame());
       }},
      {"nested sequences", [](Steps& s) { s.StartSequence(s.Outer()); }},
      {"a sequence that ends before its first wait", [](Steps& s) { s.StartSequence(s.EndsAtOnce()); }},
      {"stopped through its handle and with the rest",
       [](Steps& s) {
         SequenceHandle h = s.StartSequence(s.Forever());
         s.StartSequence(s.Forever());
         s.StopSequence(h);
         s.StopAllSequences();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* steps = GameObject::Create("steps")->AddComponent<Steps>();
    for (int warm = 0; warm < 2; ++warm) {
      c.pass(*steps);
      RunOut();
    }
    testing::AllocationCount count;
    for (int pass = 0; pass < 5; ++pass) {
      c.pass(*steps);
      RunOut();
    }
    count.Stop();
    ASSERT_EQ(SequenceScheduler::RunningCount(), 0u) << "the sequences did not end";
    EXPECT_EQ(count.count(), 0);
  }
}

TEST_F(SequenceAllocationTest, FramesEndedOnAnotherThreadAreStillUsable) {
  // A sequence made but never started is destroyed where its owner goes: its frame joins that
  // thread's kept storage, which goes back to the heap when the thread ends (the leak checker
  // of the sanitizer builds sees it if not), and frames made here afterwards still run.
  auto* steps = GameObject::Create("steps")->AddComponent<Steps>();
  std::thread([&] {
    for (int i = 0; i < 3; ++i) {
      Sequence unstarted = steps->OneFrame();
    }
  }).join();
  steps->StartSequence(steps->Outer());
  EXPECT_EQ(SequenceScheduler::RunningCount(), 1u);
  RunOut();
  EXPECT_EQ(SequenceScheduler::RunningCount(), 0u);
}

}  // namespace
}  // namespace tf
