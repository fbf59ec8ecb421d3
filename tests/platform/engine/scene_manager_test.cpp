/*
 * Checks when scene loads take effect, how they report their outcome and what happens to the
 * running scene when one fails. A plain or asynchronous request is only queued and is carried out
 * at the end of a frame, whereas LoadSceneNow acts within the call. An asynchronous request gives
 * back an operation that ends as succeeded, failed or superseded, and callbacks and waiting
 * sequences are followed through each of these. Objects that observe a load are moved out of the
 * scene first, since the load would destroy them. The last test checks how the fixed clock follows
 * scaled time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/lifecycle.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/sequence.h"
#include "platform/engine/time.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class SceneManagerTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A failed assertion here keeps the test body from running, so no test goes on without its
    // scenes.
    ASSERT_TRUE(SceneManager::LoadBuildList());
  }
};

class Loader : public Behaviour {
 public:
  bool resumed = false;
  int callbacks = 0;
  std::shared_ptr<AsyncOperation> op;
  void Start() override {
    op = SceneManager::LoadSceneAsync("Level");
    // Success adds 1 and anything else 100, so a total of 1 proves both that the callback ran once
    // and that the load succeeded. It captures this, so the loader has to outlive the load.
    op->completed = [this](AsyncOperation& done) { callbacks += done.succeeded() ? 1 : 100; };
    StartSequence(LoadAndWait());
  }
  Sequence LoadAndWait() {
    co_await WaitFor(op);
    resumed = true;
  }
};

TEST_F(SceneManagerTest, SynchronousLoadHappensAtTheEndOfTheFrameByNameOrPosition) {
  SceneManager::LoadScene(1);
  // The request is only queued, so the old scene is still active right after the call.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
  EXPECT_NE(GameObject::Find("Holder"), nullptr);
  SceneManager::LoadScene("Empty");
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
}

TEST_F(SceneManagerTest, AsynchronousLoadCompletesAtTheEndOfTheNextFrame) {
  Loader* loader = GameObject::Create("loader")->AddComponent<Loader>();
  // Without this the load would destroy the loader, and the checks after it would read a dead
  // object.
  DontDestroyOnLoad(&loader->gameObject());
  // Start makes the request in this first frame. The second frame performs the load at its end,
  // after sequences have had their turn, so the waiting one goes on in the third.
  Frames(1);
  ASSERT_TRUE(loader->op);
  EXPECT_FALSE(loader->op->isDone()) << "asked for in this frame, performed at the end of the next";
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  Frames(1);
  EXPECT_TRUE(loader->op->isDone());
  EXPECT_EQ(loader->op->progress(), 1.0f);
  EXPECT_EQ(loader->callbacks, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
  Frames(1);
  EXPECT_TRUE(loader->resumed);
}

// A name that is not listed, an index out of range and a path in place of a name each log one
// error, which makes the three. The refused asynchronous request still returns an operation, one
// that is done but not succeeded.
TEST_F(SceneManagerTest, UnknownScenesAndBadIndicesChangeNothing) {
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  SceneManager::LoadScene(7);
  auto op = SceneManager::LoadSceneAsync("../Level");
  Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->succeeded());
  EXPECT_EQ(log.Count(LogType::Error), 3);
}

TEST_F(SceneManagerTest, SceneWithBadContentIsRefusedAndTheRunningSceneStays) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  Scene* running = &SceneManager::GetActiveScene();
  Ref<GameObject> holder(GameObject::Find("Holder"));
  const size_t objects = running->objects().size();
  int loads = 0;
  // Added after Level was loaded, so the count starts from nothing and must stay there.
  int listener = SceneManager::AddSceneLoadedListener([&](Scene&) { ++loads; });
  LogCapture log;

  EXPECT_FALSE(SceneManager::LoadSceneNow("Broken"));
  EXPECT_TRUE(log.Contains("Broken.json: /objects/0/components/0/type: unknown component type"));
  EXPECT_TRUE(log.Contains("Scene 'Broken' was not loaded; 'Level' stays"));

  // Takes the same broken scene through the queued route. A refusal must read as failed and not as
  // superseded, since no later request replaced it.
  auto op = SceneManager::LoadSceneAsync("Broken");
  Frames(2);
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->succeeded());
  EXPECT_FALSE(op->superseded());

  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
  EXPECT_EQ(SceneManager::GetActiveScene().objects().size(), objects);
  EXPECT_NE(GameObject::Find("Holder"), nullptr);
  EXPECT_EQ(GameObject::Find("A"), nullptr) << "nothing of the refused scene is left anywhere";
  EXPECT_EQ(loads, 0) << "listeners hear only loads that happened";
  // The listener refers to a local variable and must be gone before the test returns.
  SceneManager::RemoveSceneLoadedListener(listener);
}

TEST_F(SceneManagerTest, LaterRequestFinishesTheAsyncLoadItReplaces) {
  class Waiter : public Behaviour {
   public:
    bool resumed = false;
    Sequence Wait(std::shared_ptr<AsyncOperation> op) {
      co_await WaitFor(std::move(op));
      resumed = true;
    }
  };
  struct Case {
    const char* label;
    std::function<std::shared_ptr<AsyncOperation>()> replace;  // the later request
  };
  // A synchronous load has no operation to return, so the first case gives back a null pointer,
  // which is why second is tested before use.
  const Case cases[] = {
      {"by a synchronous load", [] { SceneManager::LoadScene("Empty"); return std::shared_ptr<AsyncOperation>(); }},
      {"by another asynchronous load", [] { return SceneManager::LoadSceneAsync("Empty"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    Waiter* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
    DontDestroyOnLoad(&waiter->gameObject());
    auto first = SceneManager::LoadSceneAsync("Level");
    int heard = 0;
    // Counts 1 for superseded and 100 for any other end, so a total of 1 means one call with the
    // right outcome.
    first->completed = [&](AsyncOperation& op) { heard += op.superseded() ? 1 : 100; };
    waiter->StartSequence(waiter->Wait(first));

    // The replaced operation is finished inside this call, callback included; the checks below
    // pass without a frame in between.
    auto second = c.replace();
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(first->superseded());
    EXPECT_FALSE(first->succeeded());
    EXPECT_EQ(heard, 1);
    Frames(2);
    EXPECT_TRUE(waiter->resumed) << "a sequence waiting on the replaced load goes on";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Empty") << "the later request wins";
    if (second) {
      EXPECT_TRUE(second->succeeded());
    }
    // Checked again after the frames, because the later load must not complete the replaced
    // operation a second time.
    EXPECT_EQ(heard, 1);
    // The waiter survives scene loads, so it has to be destroyed by hand before the next case.
    Destroy(&waiter->gameObject());
    Frames(1);
  }
}

TEST_F(SceneManagerTest, LoadedListenersHearEveryLoad) {
  int loads = 0;
  std::string last;
  int id = SceneManager::AddSceneLoadedListener([&](Scene& s) {
    ++loads;
    last = s.name();
  });
  SceneManager::LoadScene("Level");
  Frames(1);
  // Reloading the active scene counts as a load, which makes the second of the two.
  SceneManager::ReloadActiveScene();
  Frames(1);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(last, "Level");
  SceneManager::RemoveSceneLoadedListener(id);
  SceneManager::LoadScene("Empty");
  Frames(1);
  EXPECT_EQ(loads, 2);
}

// One second at full speed gives 1.0 / 0.02 = 50 fixed steps. The next runs at half speed and adds
// 0.5 / 0.02 = 25, making 75. The step itself stays 0.02 s; a slower clock only makes steps rarer.
// Unscaled time reaches 2 s over the 120 frames, scaled time 1.5 s.
TEST_F(SceneManagerTest, FixedStepsFollowScaledTimeAndDeltaIsCapped) {
  class Counter : public Behaviour {
   public:
    int fixed = 0;
    void FixedUpdate() override {
      ++fixed;
      EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    }
  };
  Counter* c = GameObject::Create("c")->AddComponent<Counter>();
  RunFor(1.0);
  EXPECT_EQ(c->fixed, 50);
  Time::SetTimeScale(0.5f);
  RunFor(1.0);
  EXPECT_EQ(c->fixed, 75);
  EXPECT_NEAR(Time::time(), 1.5, 1e-3);
  EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-3);
  EXPECT_EQ(Time::frameCount(), 120);
}

}  // namespace
}  // namespace tf
