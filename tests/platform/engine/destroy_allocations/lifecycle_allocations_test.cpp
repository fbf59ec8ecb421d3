// Destroying in play takes no memory once the destroy queues have grown to the most that is
// ever queued at once: the queues keep their storage from frame to frame.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "tests/support/allocation_count.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class Part : public Behaviour {};

using LifecycleAllocationTest = testing::EngineTest;

TEST_F(LifecycleAllocationTest, FramesThatDestroyPartsAllocateNothingOnceWarm) {
  GameObject* host = GameObject::Create("host");
  std::vector<Part*> parts;
  for (int i = 0; i < 40; ++i) parts.push_back(host->AddComponent<Part>());
  Frames(1);
  for (int i = 0; i < 4; ++i) {  // warm: the queues grow to two parts a frame
    Destroy(parts[2 * i]);
    Destroy(parts[2 * i + 1]);
    Frames(1);
  }
  testing::AllocationCount count;
  for (int i = 4; i < 20; ++i) {
    Destroy(parts[2 * i]);
    Destroy(parts[2 * i + 1]);
    Frames(1);
  }
  count.Stop();
  EXPECT_EQ(count.count(), 0);
  EXPECT_EQ(host->components().size(), 1u) << "only the transform is left";
}

TEST_F(LifecycleAllocationTest, AskingAgainToDestroyAQueuedObjectTakesNoMemory) {
  Ref<GameObject> o(GameObject::Create("o"));
  Destroy(o.get(), 5.0f);
  Frames(1);
  testing::AllocationCount count;
  // A behaviour that asks every frame for its object's end must not grow the queue every time.
  for (int i = 0; i < 1000; ++i) Destroy(o.get(), 5.0f);
  Frames(1);
  count.Stop();
  EXPECT_EQ(count.count(), 0);
  EXPECT_TRUE(o);
}

}  // namespace
}  // namespace tf
