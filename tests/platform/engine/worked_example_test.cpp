// The worked example of docs/architecture.md ("Adding a behaviour"), kept compiling and true.

#include <gtest/gtest.h>

#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/sequence.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/wired_event.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// --- example begins ---
class BlinkOnDone : public Behaviour {
 public:
  Ref<GameObject> lamp;   // level data: the object to blink
  int blinks = 3;         // defaults to 3
  WiredEvent onFinished;  // fired after the last blink

  // Runs Blink up to its first wait at once, so the lamp is already off when Begin returns.
  void Begin() { StartSequence(Blink()); }

 private:
  Sequence Blink() {
    // With zero or fewer blinks the loop is skipped and onFinished fires at once.
    for (int i = 0; i < blinks; ++i) {
      if (lamp) lamp->SetActive(false);
      co_await WaitSeconds(0.2f);
      // Tested again because the lamp may have been destroyed during the wait.
      if (lamp) lamp->SetActive(true);
      co_await WaitSeconds(0.2f);
    }
    onFinished.Invoke();
  }
};
// Level data and wired events reach the class through these names.
TF_REGISTER(BlinkOnDone) {
  type.Base<Behaviour>()
      .Field("lamp", &BlinkOnDone::lamp)
      .Field("blinks", &BlinkOnDone::blinks)
      .Field("onFinished", &BlinkOnDone::onFinished)
      .Operation("Begin", &BlinkOnDone::Begin);
}
// --- example ends ---

class WorkedExampleTest : public testing::EngineTest {};

TEST_F(WorkedExampleTest, BlinksThenFiresItsNotification) {
  GameObject* example = Instantiate(Resources::LoadPrefab("Examples/Blink"));
  ASSERT_NE(example, nullptr);
  GameObject* lamp = &example->transform().Find("Lamp")->gameObject();
  GameObject* done = &example->transform().Find("Done")->gameObject();
  example->GetComponent<BlinkOnDone>()->Begin();
  EXPECT_FALSE(lamp->activeSelf());
  // 0.25 s falls in the lit half of the first blink, from 0.2 to 0.4 s.
  RunFor(0.25);
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_FALSE(done->activeSelf());
  // Ends at 1.25 s, well past the 0.8 s that two blinks take.
  RunFor(1.0);
  EXPECT_TRUE(done->activeSelf()) << "two blinks of 0.4 s, then the wired SetActive(true)";
}

}  // namespace
}  // namespace tf
