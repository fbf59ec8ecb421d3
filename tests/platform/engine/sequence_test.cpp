/*
 * Checks sequences and delayed calls by the order in which their steps run. Runner's methods
 * append to the shared steps list; a test starts them, moves the engine on with Frames or RunFor,
 * and compares the list with what should have run by then. Game time follows the time scale while
 * real time does not, so some tests change the scale between runs to tell the two apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/lifecycle.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/sequence.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// One list for every runner, so a test with two of them sees their steps in one merged order.
std::vector<std::string> steps;

class Runner : public Behaviour {
 public:
  // The second wait begins only when the first has ended, so one run shows both clocks: stopping
  // game time holds the first wait but not the second.
  Sequence GameTimeSteps() {
    steps.push_back("begin");
    co_await WaitSeconds(0.5f);
    steps.push_back("after 0.5 game");
    co_await WaitRealtime(0.5f);
    steps.push_back("after 0.5 real");
  }
  Sequence Nested() {
    steps.push_back("outer begin");
    co_await Inner();
    steps.push_back("outer end");
  }
  Sequence Inner() {
    co_await NextFrame();
    steps.push_back("inner");
  }
  Sequence Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom in sequence");
  }
  Sequence StopsItself() {
    steps.push_back("before stop");
    // The stop comes while this body is still running, so the code up to the next wait still runs;
    // the wait is where it ends.
    StopAllSequences();
    co_await NextFrame();
    steps.push_back("never");
  }
  void Ping() { steps.push_back("ping@" + std::to_string(Time::frameCount())); }
  // Notes the frame it resumed in, after `seconds` of game or unscaled time.
  Sequence Wait(const char* name, float seconds, bool realtime) {
    co_await (realtime ? WaitRealtime(seconds) : WaitSeconds(seconds));
    steps.push_back(std::string(name) + "@" + std::to_string(Time::frameCount()));
  }
  void CancelOther() {
    steps.push_back("cancel");
    other->CancelInvoke();
  }
  Runner* other = nullptr;
};
TF_REGISTER(Runner, "TestSequenceRunner") {
  // Invoke finds a method by the name given here, not by its C++ name.
  type.Base<Behaviour>().Operation("Ping", &Runner::Ping).Operation("CancelOther", &Runner::CancelOther);
}

class SequenceTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    steps.clear();
    runner = GameObject::Create("runner")->AddComponent<Runner>();
  }
  Runner* runner = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(SequenceTest, RunsToFirstWaitAtOnceThenFollowsGameAndRealTime) {
  runner->StartSequence(runner->GameTimeSteps());
  EXPECT_EQ(steps, (Strings{"begin"}));
  // 0.45 s falls short of the first wait and 0.1 s more passes it. The real-time wait starts at
  // about 0.5 s and is due at about 1.0 s, which the last run passes at 1.1 s.
  RunFor(0.45);
  EXPECT_EQ(steps.size(), 1u);
  RunFor(0.1);
  EXPECT_EQ(steps.back(), "after 0.5 game");
  RunFor(0.55);
  EXPECT_EQ(steps.back(), "after 0.5 real");
  EXPECT_EQ(SequenceScheduler::RunningCount(), 0u);
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealtimeWaits) {
  Time::SetTimeScale(0);
  runner->StartSequence(runner->GameTimeSteps());
  RunFor(5);
  EXPECT_EQ(steps, (Strings{"begin"})) << "a game-time wait cannot end while time is stopped";
  Time::SetTimeScale(1);
  RunFor(0.55);
  EXPECT_EQ(steps.back(), "after 0.5 game");
  Time::SetTimeScale(0);
  RunFor(0.55);
  EXPECT_EQ(steps.back(), "after 0.5 real");
}

TEST_F(SequenceTest, NestedSequenceRunsAsAStep) {
  runner->StartSequence(runner->Nested());
  EXPECT_EQ(steps, (Strings{"outer begin"}));
  // One frame is enough for both: when Inner ends, the outer sequence goes on in that same frame.
  Frames(1);
  EXPECT_EQ(steps, (Strings{"outer begin", "inner", "outer end"}));
}

TEST_F(SequenceTest, EndsOnDeactivationDestructionAndSceneLoad) {
  struct Case {
    const char* what;
    std::function<void(Runner&)> end;
  };
  const Case cases[] = {
      {"deactivated", [](Runner& r) { r.gameObject().SetActive(false); }},
      {"destroyed", [](Runner& r) { Destroy(&r.gameObject()); }},
      {"scene loaded", [](Runner&) { SceneManager::LoadScene("Empty"); }},
  };
  SceneManager::LoadBuildList();
  for (const Case& c : cases) {
    steps.clear();
    Runner* r = GameObject::Create(c.what)->AddComponent<Runner>();
    r->StartSequence(r->GameTimeSteps());
    c.end(*r);
    // Longer than the two 0.5 s waits together, so a sequence that lived on would have added its
    // later steps.
    RunFor(1.2);
    EXPECT_EQ(steps, (Strings{"begin"})) << c.what;
    EXPECT_EQ(SequenceScheduler::RunningCount(), 0u) << c.what;
  }
}

TEST_F(SequenceTest, DisablingTheBehaviourDoesNotStopItsSequences) {
  runner->StartSequence(runner->Nested());
  runner->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(steps.back(), "outer end");
}

TEST_F(SequenceTest, StartOnInactiveObjectIsRefusedWithAnError) {
  LogCapture log;
  runner->gameObject().SetActive(false);
  // The list stays empty although Nested() was called: calling it runs none of its body, which
  // begins only once StartSequence accepts it.
  EXPECT_FALSE(runner->StartSequence(runner->Nested()));
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(log.Count(LogType::Error, "inactive"), 1);
}

TEST_F(SequenceTest, ExceptionIsLoggedAndEndsOnlyThatSequence) {
  LogCapture log;
  runner->StartSequence(runner->Throws());
  runner->StartSequence(runner->GameTimeSteps());
  RunFor(0.6);
  EXPECT_EQ(log.Count(LogType::Exception, "boom in sequence"), 1);
  EXPECT_EQ(steps.back(), "after 0.5 game");
}

TEST_F(SequenceTest, SequenceThatStopsItselfEndsSafelyAtItsNextWait) {
  runner->StartSequence(runner->StopsItself());
  Frames(2);
  EXPECT_EQ(steps, (Strings{"before stop"}));
  EXPECT_EQ(SequenceScheduler::RunningCount(), 0u);
}

TEST_F(SequenceTest, StopSequenceEndsOnlyThatOne) {
  SequenceHandle first = runner->StartSequence(runner->Nested());
  // Both sequences would reach "inner" in the next frame. It shows up once, so stopping the first
  // also ended the Inner it was waiting on.
  runner->StartSequence(runner->Inner());
  runner->StopSequence(first);
  Frames(1);
  EXPECT_EQ(steps, (Strings{"outer begin", "inner"}));
}

// Frames skip the sequence pass until the earliest wait can be over; each wait must still end in
// the first frame that reaches its time, whatever the others waiting beside it do.
TEST_F(SequenceTest, EachWaitEndsInTheFirstFrameThatReachesItWhateverWaitsBesideIt) {
  struct Case {
    const char* name;
    float seconds;
    bool realtime;
    int frame;  // the frame it ends in; -1: stopped first
  };
  // Frame n has seen n / 60 s of unscaled time and (n + 1) / 60 s of game time.
  const Case cases[] = {{"short", 0.1f, false, 5}, {"stopped", 0.05f, false, -1}, {"real", 0.25f, true, 15},
                        {"long", 1.0f, false, 59}, {"zero", 0.0f, false, 1}};
  Runner* stopper = GameObject::Create("stopper")->AddComponent<Runner>();
  for (const Case& c : cases) {
    Runner* owner = c.frame < 0 ? stopper : runner;
    owner->StartSequence(owner->Wait(c.name, c.seconds, c.realtime));
  }
  Time::SetTimeScale(2);
  Frames(1);
  Time::SetTimeScale(1);  // the first frame counts twice on the game clock only
  // "stopped" would end in frame 2, where game time is 3 / 60 = 0.05 s, so it is the earliest wait
  // left after "zero" ended in frame 1. Taking it away must not delay or lose "short", due in
  // frame 5 at 6 / 60 = 0.1 s.
  stopper->StopAllSequences();
  Frames(70);
  Strings expected;
  // Ordered by frame, not by the order of starting; -1 matches no frame, so the stopped wait is
  // left out.
  for (int frame = 0; frame <= 71; ++frame)
    for (const Case& c : cases)
      if (c.frame == frame) expected.push_back(std::string(c.name) + "@" + std::to_string(c.frame));
  EXPECT_EQ(steps, expected);
}

class DelayedCallTest : public SequenceTest {};

TEST_F(DelayedCallTest, RunsAfterGameTimeOnlyWhileTheTargetExists) {
  runner->Invoke("Ping", 0.5f);
  EXPECT_TRUE(runner->IsInvoking("Ping"));
  Time::SetTimeScale(0);
  RunFor(2);
  EXPECT_TRUE(steps.empty()) << "delayed calls count game time";
  Time::SetTimeScale(1);
  RunFor(0.55);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_FALSE(runner->IsInvoking("Ping"));

  Runner* doomed = GameObject::Create("doomed")->AddComponent<Runner>();
  doomed->Invoke("Ping", 0.1f);
  Destroy(&doomed->gameObject());
  RunFor(0.5);
  EXPECT_EQ(steps.size(), 1u) << "a destroyed object's delayed call does not run";
}

TEST_F(DelayedCallTest, RunsOnInactiveObjectsAndCanBeCancelled) {
  runner->Invoke("Ping", 0.1f);
  runner->gameObject().SetActive(false);
  RunFor(0.2);
  EXPECT_EQ(steps.size(), 1u);
  runner->InvokeRepeating("Ping", 0.1f, 0.1f);
  // Repeats fall due at 0.1, 0.2 and 0.3 s, three more after the one call above.
  RunFor(0.35);
  EXPECT_EQ(steps.size(), 4u);
  runner->CancelInvoke("Ping");
  RunFor(0.5);
  EXPECT_EQ(steps.size(), 4u);
}

TEST_F(DelayedCallTest, CancelStopsCallsDueLaterInTheSameFrame) {
  Runner* victim = GameObject::Create("victim")->AddComponent<Runner>();
  runner->other = victim;
  // Calls due at the same time run in the order they were made, so the cancelling one must be made
  // first.
  runner->Invoke("CancelOther", 0.1f);
  victim->Invoke("Ping", 0.1f);
  victim->InvokeRepeating("Ping", 0.1f, 0.1f);
  RunFor(0.5);
  EXPECT_EQ(steps, (Strings{"cancel"})) << "both calls fell due with the cancelling one, after it";
  EXPECT_FALSE(victim->IsInvoking("Ping"));
}

TEST_F(DelayedCallTest, UnknownOperationIsAnError) {
  LogCapture log;
  runner->Invoke("NoSuchOperation", 0.1f);
  // No frame has run, so the name is looked up when Invoke is called, not when the call falls due.
  EXPECT_EQ(log.Count(LogType::Error, "NoSuchOperation"), 1);
  EXPECT_FALSE(runner->IsInvoking("NoSuchOperation"));
}

}  // namespace
}  // namespace tf
