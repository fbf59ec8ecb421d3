/*
 * Plays recorded pointer input over a small physics scene and checks that the outcome repeats
 * exactly, and that bad script files are refused. TestDrag turns the replayed pointer into spring
 * forces on a box, so the box's final pose depends on the events arriving in their own frames. The
 * second run is also recorded, and the recording is loaded and compared with the script that was
 * played.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// A minimal drag: pressing the box hangs it on the handle's spring; the handle follows the
// pointer while it is held.
class TestDrag : public Behaviour {
 public:
  SpringJoint2D* spring = nullptr;
  void OnMouseDown() override { spring->SetConnectedBody(GetComponent<Rigidbody2D>()); }
  void Update() override {
    Vector3 p = Camera::main()->ScreenToWorldPoint(Input::mousePosition());
    // Only x and y follow the pointer; z stays at 0, the plane of the scene.
    if (Input::GetMouseButton(0)) spring->transform().SetPosition({p.x, p.y, 0});
    if (Input::GetMouseButtonUp(0)) spring->SetConnectedBody(nullptr);
  }
};

class InputScriptTest : public testing::EngineTest {
 protected:
  // Plays the script over a box on the floor and returns the box's final pose.
  std::pair<Vector3, Vector3> PlayDragScene(const InputScript& script, InputRecorder* recorder = nullptr,
                                               const std::filesystem::path& file = {}) {
    // Each play starts the engine anew, so that both runs begin from the same state and can be
    // compared exactly.
    Engine::Initialize({});
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -3, 0});
    floor->AddComponent<BoxCollider2D>()->size = {10, 1};
    GameObject* handle = GameObject::Create("Handle");
    // Kinematic, so the handle goes where the pointer puts it and the spring pulls only the box.
    handle->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    auto* spring = handle->AddComponent<SpringJoint2D>();
    spring->autoConfigureDistance = false;
    spring->distance = 0.1f;
    spring->frequency = 4;
    spring->dampingRatio = 0.7f;
    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({0, -2, 0});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>();
    box->AddComponent<TestDrag>()->spring = spring;
    // Started before the script so that its first events are recorded too.
    if (recorder) recorder->Start(file);
    InputScript::Play(script);
    // The extra 60 frames let the box move on after the last event, so the pose compared includes
    // what follows the release.
    Frames(script.lastFrame() + 60);
    if (recorder) recorder->Stop();
    return {box->transform().position(), box->transform().eulerAngles()};
  }
};

TEST_F(InputScriptTest, ReplayGivesTheSameFinalPosesTwiceAndRecordsTheSameScript) {
  auto file = TempDir() / "recorded.json";
  auto script = InputScript::Load(Fixture("input/drag_box.json"));
  ASSERT_TRUE(script);
  auto first = PlayDragScene(*script);
  // A drag that missed the box would also give equal poses, so the box must be shown to have
  // moved.
  EXPECT_GT(Vector3::Distance(first.first, {0, -2.0f, 0}), 0.5f) << "the drag moved the box";
  InputRecorder recorder;
  auto second = PlayDragScene(*script, &recorder, file);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(InputScript::IsPlaying());

  auto recorded = InputScript::Load(file);
  ASSERT_TRUE(recorded);
  ASSERT_EQ(recorded->events.size(), script->events.size());
  for (size_t i = 0; i < script->events.size(); ++i) {
    EXPECT_EQ(recorded->events[i].frame, script->events[i].frame);
    EXPECT_EQ(recorded->events[i].phase, script->events[i].phase);
    EXPECT_NEAR(recorded->events[i].position.x, script->events[i].position.x, 1e-5);
    EXPECT_NEAR(recorded->events[i].position.y, script->events[i].position.y, 1e-5);
  }
}

TEST_F(InputScriptTest, BadScriptsAreRejectedWithOneLineNamingTheFile) {
  // 4294967296 is 2 to the 32nd, which would wrap to 0 in 32 bits; 1e300 is beyond the largest
  // float, about 3.4e38. The last but one has valid events whose frames run backwards, and the
  // last is cut short.
  const char* cases[] = {
      R"({"frames": []})",
      R"({"events": [{"frame": -1, "type": "down", "x": 0, "y": 0}]})",
      R"({"events": [{"frame": 1, "type": "tap", "x": 0, "y": 0}]})",
      R"({"events": [{"frame": 1, "type": "down", "x": "left", "y": 0}]})",
      R"({"events": [{"frame": 4294967296, "type": "down", "x": 0, "y": 0}]})",
      R"({"events": [{"frame": 1, "type": "down", "x": 1e300, "y": 0}]})",
      R"({"events": [{"frame": 5, "type": "down", "x": 0, "y": 0}, {"frame": 4, "type": "up", "x": 0, "y": 0}]})",
      R"({"events": [)",
  };
  for (const char* text : cases) {
    auto file = TempDir() / "bad.json";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the load.
    std::ofstream(file) << text;
    LogCapture log;
    EXPECT_FALSE(InputScript::Load(file)) << text;
    EXPECT_EQ(log.Count(LogType::Error, file.string()), 1) << text;
  }
  LogCapture log;
  EXPECT_FALSE(InputScript::Load(TempDir() / "missing.json"));
  EXPECT_EQ(log.Count(LogType::Error, "cannot be read"), 1);
}

}  // namespace
}  // namespace tf
