#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/sequence.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

using Strings = std::vector<std::string>;

// Where the probes write while a test records; null otherwise, so the module below stays
// silent in the other tests of this program.
Strings* journal = nullptr;
void Note(std::string what) {
  if (journal) journal->push_back(std::move(what));
}

// Stands for the modules (physics, input, tweens, animation, rendering) in their phases.
class PhaseProbe : public EngineModule {
 public:
  PhaseProbe() : EngineModule(0, PhasesOf<PhaseProbe>()) {}
  void PlatformEvents() override { Note("platform events"); }
  void FixedStep(float) override { Note("physics step"); }
  void Pointer() override { Note("pointer callbacks"); }
  void Tweens() override { Note("tweens"); }
  void Animation() override { Note("animation"); }
  void Render() override { Note("render"); }
  void EndOfFrame() override { Note("modules' end of frame"); }
} phaseProbe;

// A module with work in two phases only, and one that covers the game and runs over a pause.
class TweensOnlyProbe : public EngineModule {
 public:
  TweensOnlyProbe() : EngineModule(-10, PhasesOf<TweensOnlyProbe>()) {}
  void Tweens() override { Note("tweens-only tweens"); }
  void EndOfFrame() override { Note("tweens-only end of frame"); }
} tweensOnlyProbe;

class CoverProbe : public EngineModule {
 public:
  CoverProbe() : EngineModule(10, PhasesOf<CoverProbe>()) {}
  bool RunsWhilePaused() const override { return true; }
  void Pointer() override { Note("cover pointer"); }
  void Animation() override { Note("cover animation"); }
} coverProbe;

class FrameProbe : public Behaviour {
 public:
  void Start() override { Say("Start"); }
  void FixedUpdate() override { Say("FixedUpdate"); }
  void Update() override { Say("Update"); }
  void LateUpdate() override { Say("LateUpdate"); }
  void OnDisable() override { Say("OnDisable"); }
  void OnDestroy() override { Say("OnDestroy"); }
  void Ping() { Say("delayed call"); }
  Sequence Resume() {
    co_await NextFrame();
    Say("sequence");
  }

 private:
  void Say(const char* what) { Note(name() + "." + what); }
};
TF_REGISTER(FrameProbe, "TestFrameProbe") { type.Base<Behaviour>().Operation("Ping", &FrameProbe::Ping); }

class EngineFrameTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    journal = nullptr;
    EngineTest::TearDown();
  }
};

TEST_F(EngineFrameTest, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
  FrameProbe* old = GameObject::Create("old")->AddComponent<FrameProbe>();
  Frames(1);  // old has started; 1/60 s is owed to the fixed clock, so the next frame steps once

  old->StartSequence(old->Resume());
  old->Invoke("Ping", 0);
  GameObject::Create("new")->AddComponent<FrameProbe>();
  Destroy(&old->gameObject());
  SceneManager::LoadScene("Empty");
  int listener = SceneManager::AddSceneLoadedListener([](Scene&) { Note("scene load"); });

  Strings got;
  journal = &got;
  Frames(1);
  journal = nullptr;
  SceneManager::RemoveSceneLoadedListener(listener);
  EXPECT_EQ(got, (Strings{"platform events",
                          "old.FixedUpdate", "physics step",
                          "pointer callbacks", "cover pointer",
                          "new.Start",
                          "old.Update", "new.Update",
                          "old.sequence", "old.delayed call",
                          "tweens-only tweens", "tweens",
                          "animation", "cover animation",
                          "old.LateUpdate", "new.LateUpdate",
                          "render",
                          "old.OnDisable", "old.OnDestroy",
                          "new.OnDisable", "new.OnDestroy", "scene load",
                          "tweens-only end of frame", "modules' end of frame"}));
}

TEST_F(EngineFrameTest, ModulesTakePartOnlyInThePhasesTheyOverride) {
  EXPECT_EQ(PhasesOf<TweensOnlyProbe>(), kTweensPhase | kEndOfFramePhase);
  EXPECT_EQ(PhasesOf<CoverProbe>(), kPointerPhase | kAnimationPhase);
  EXPECT_EQ(PhasesOf<EngineModule>(), 0);
}

TEST_F(EngineFrameTest, APausedFrameRunsOnlyWhatCoversTheGameBesidesEventsDrawingAndTheEndOfFrame) {
  FrameProbe* probe = GameObject::Create("game")->AddComponent<FrameProbe>();
  Frames(2);
  probe->Invoke("Ping", 0);
  Application::NotifyPause(true);
  Strings got;
  journal = &got;
  Frames(1);
  journal = nullptr;
  Application::NotifyPause(false);
  EXPECT_EQ(got, (Strings{"platform events", "cover pointer", "cover animation", "render",
                          "tweens-only end of frame", "modules' end of frame"}));
  journal = &got;
  got.clear();
  Frames(1);
  journal = nullptr;
  EXPECT_NE(std::find(got.begin(), got.end(), "game.delayed call"), got.end()) << "the game goes on after the pause";
}

// A module that sleeps whenever it finds no work, as a stand-in's queue or a player would; work
// comes from the test, from another module's turn or from another thread, each followed by a
// wake. It writes to its own log, so the other tests' phase lists stay as they are.
Strings* sleeperLog = nullptr;
class Sleeper : public EngineModule {
 public:
  Sleeper(int order, const char* name) : EngineModule(order, PhasesOf<Sleeper>()), name_(name) {}
  void Tweens() override {
    if (work_.load() == 0) return SleepIfIdle([this] { return work_.load() == 0; });
    work_.fetch_sub(1);
    Log(" works");
    if (then) then->Give();
  }
  void EndOfFrame() override { Log(" end"); }
  void Give() {
    work_.fetch_add(1);
    Wake();
  }
  int work() const { return work_.load(); }
  Sleeper* then = nullptr;  // given work by each of this module's turns

 private:
  void Log(const char* what) {
    if (sleeperLog) sleeperLog->push_back(name_ + what);
  }
  std::string name_;
  std::atomic<int> work_{0};
};
Sleeper early(-20, "early"), late(20, "late");

class SleepingModuleTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    early.then = late.then = nullptr;
    Frames(1);  // both find nothing to do and sleep
  }
  void TearDown() override {
    sleeperLog = nullptr;
    EngineTest::TearDown();
  }
  Strings Frame() {
    Strings got;
    sleeperLog = &got;
    Frames(1);
    sleeperLog = nullptr;
    return got;
  }
};

TEST_F(SleepingModuleTest, ASleepingModuleMissesAllItsPhasesUntilWoken) {
  EXPECT_FALSE(early.IsAwake());
  EXPECT_EQ(Frame(), Strings{}) << "not even its end of frame";
  late.Give();
  EXPECT_TRUE(late.IsAwake());
  EXPECT_EQ(Frame(), (Strings{"late works", "late end"}));
  EXPECT_EQ(Frame(), Strings{}) << "out of work, it sleeps again";
  EXPECT_FALSE(late.IsAwake());
}

TEST_F(SleepingModuleTest, AWakeDuringAPhaseReachesOnlyTurnsStillToCome) {
  early.then = &late;
  early.Give();
  EXPECT_EQ(Frame(), (Strings{"early works", "late works", "early end", "late end"}))
      << "woken by an earlier module, the later one takes its turn in the same phase";
  early.then = nullptr;
  late.then = &early;
  late.Give();
  EXPECT_EQ(Frame(), (Strings{"late works", "early end", "late end"}));
  EXPECT_EQ(Frame(), (Strings{"early works", "early end"})) << "its turn in that phase had passed";
}

TEST_F(SleepingModuleTest, NoWakeFromAnotherThreadIsLost) {
  // Work arrives while the module keeps falling asleep on the main thread; a wake lost between
  // its last look and its sleep would leave work behind for good.
  constexpr int Items = 2000;
  std::atomic<bool> done{false};
  std::thread giver([&] {
    for (int i = 0; i < Items; ++i) late.Give();
    done = true;
  });
  while (!done) Frames(1);
  giver.join();
  for (int i = 0; i < Items && late.work() > 0; ++i) Frames(1);
  EXPECT_EQ(late.work(), 0);
}

TEST_F(SleepingModuleTest, InitializeWakesEveryModule) {
  ASSERT_FALSE(late.IsAwake());
  Engine::Initialize({});
  EXPECT_TRUE(late.IsAwake());
  EXPECT_TRUE(early.IsAwake());
}

TEST_F(EngineFrameTest, WindowClockStartsWithTheFirstFrameNotBeforeTheBoot) {
  EngineOptions window;
  window.headless = false;
  Engine::Initialize(window);
  ASSERT_TRUE(Engine::Boot("Level"));
  Engine::RunFrame();
  EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f) << "start-up and the first scene's load are not frame time";
  EXPECT_EQ(Time::unscaledTime(), 0.0);
  Engine::RunFrame();
  EXPECT_GT(Time::unscaledTime(), 0.0) << "from then on the real clock runs";
}

}  // namespace
}  // namespace tf
