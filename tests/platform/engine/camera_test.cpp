/*
 * Checks which camera Camera::main() returns when the state that decides it changes: the enabled
 * flag, the active hierarchy, the tag, destruction and the scene an object lives in. One test
 * applies a table of changes to a new pair of tagged cameras per row; the other takes a single
 * camera through gaining the tag, being disabled and being enabled again. Where both cameras
 * qualify in the same scene, the one created earlier is expected.
 */
#include "platform/engine/camera.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class CameraTest : public testing::EngineTest {
 protected:
  Camera* MakeCamera(const char* name, bool tagged = true) {
    GameObject* o = GameObject::Create(name);
    if (tagged) o->SetTag("MainCamera");
    return o->AddComponent<Camera>();
  }
};

// The main camera is remembered between calls; each change that decides it must show in the
// very next call, with no frame in between.
TEST_F(CameraTest, MainFollowsEveryChangeThatDecidesIt) {
  struct Case {
    const char* name;
    std::function<void(Camera& first, Camera& second)> change;
    int expected;  // 0: none, 1: first, 2: second
  };
  const Case cases[] = {
      {"nothing changes", [](Camera&, Camera&) {}, 1},
      {"first disabled", [](Camera& a, Camera&) { a.SetEnabled(false); }, 2},
      {"first's object deactivated", [](Camera& a, Camera&) { a.gameObject().SetActive(false); }, 2},
      {"first's parent deactivated",
       [](Camera& a, Camera&) {
         // Only the parent is switched off; the camera's own object keeps its active flag, so main
         // has to look at the whole chain.
         GameObject* parent = GameObject::Create("rig");
         a.transform().SetParent(&parent->transform());
         parent->SetActive(false);
       },
       2},
      {"first retagged", [](Camera& a, Camera&) { a.gameObject().SetTag("Untagged"); }, 2},
      {"first destroyed (queued)", [](Camera& a, Camera&) { Destroy(&a); }, 2},
      {"first's object destroyed at once", [](Camera& a, Camera&) { Lifecycle::DestroyImmediate(a.gameObject()); }, 2},
      {"second kept across loads: the persistent scene comes first",
       [](Camera&, Camera& b) { DontDestroyOnLoad(&b.gameObject()); }, 2},
      {"both disabled",
       [](Camera& a, Camera& b) {
         a.SetEnabled(false);
         b.SetEnabled(false);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    // This one stays enabled throughout, so the row with both tagged cameras disabled shows that a
    // camera without the tag is not taken instead.
    MakeCamera("untagged", false);
    // Besides checking the start, this call gives main an answer to remember, which the change
    // below must then overturn.
    ASSERT_EQ(Camera::main(), first);
    c.change(*first, *second);
    Camera* expected = c.expected == 1 ? first : c.expected == 2 ? second : nullptr;
    EXPECT_EQ(Camera::main(), expected);
    // Teardown for the next case: a fresh, empty scene and no persistent objects.
    for (Scene* scene : SceneManager::LoadedScenePair())
      if (scene) Lifecycle::DestroyAll(*scene);
    EXPECT_EQ(Camera::main(), nullptr);
  }
}

TEST_F(CameraTest, MainIsFoundAgainWhenACameraComesUpOrIsRetaggedMain) {
  EXPECT_EQ(Camera::main(), nullptr);
  // Asked for while untagged, so a remembered null must also give way once the tag is set.
  Camera* late = MakeCamera("late", false);
  EXPECT_EQ(Camera::main(), nullptr);
  late->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), late);
  late->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* next = MakeCamera("next");
  EXPECT_EQ(Camera::main(), next);
  late->SetEnabled(true);
  EXPECT_EQ(Camera::main(), late) << "the earlier object comes first again";
}

}  // namespace
}  // namespace tf
