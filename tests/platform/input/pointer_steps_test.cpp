#include "platform/input/pointer_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/step_player.h"
#include "platform/input/step_recorder.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// A pointer event as the input module applied it: frames counted from the start of playback
// (or recording), the point in world units.
struct Applied {
  int frame;
  PointerPhase phase;
  Vector2 world;
};

bool operator==(const Applied& a, const Applied& b) {
  return a.frame == b.frame && a.phase == b.phase && std::abs(a.world.x - b.world.x) < 0.002f &&
         std::abs(a.world.y - b.world.y) < 0.002f;
}

void PrintTo(const Applied& a, std::ostream* os) {
  *os << "{" << a.frame << ", " << static_cast<int>(a.phase) << ", (" << a.world.x << ", " << a.world.y << ")}";
}

class PointerStepsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0.5f, -1, -10});  // off the origin, so screen and world differ
    camera->AddComponent<Camera>()->orthographicSize = 11;
  }
  void TearDown() override {
    Input::SetAppliedEventObserver(nullptr);
    EngineTest::TearDown();
  }
  void Observe(std::vector<Applied>& out) {
    const int start = Time::frameCount();
    Input::SetAppliedEventObserver([&out, start](const PointerEvent& e) {
      Vector3 w = Camera::main()->ScreenToWorldPoint({e.position.x, e.position.y, 0});
      out.push_back({Time::frameCount() - start, e.phase, {w.x, w.y}});
    });
  }
  static void FeedAt(PointerPhase phase, Vector2 world) {
    Vector3 screen = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    Input::Feed({phase, {screen.x, screen.y}});
  }
  static PointerSteps Parse(const char* text) {
    std::string error;
    auto steps = PointerSteps::FromJson(nlohmann::json::parse(text), error);
    EXPECT_TRUE(steps) << error;
    return steps.value_or(PointerSteps{});
  }
};

TEST_F(PointerStepsTest, StepsLandOnTheFramesTheirTimesName) {
  using P = PointerPhase;
  struct Case {
    const char* steps;
    std::vector<Applied> applied;
  };
  const Case cases[] = {
      // A drag through two points over 0.1 s: a move every frame, on the corner at 0.05 s.
      {R"({"steps": [{"wait": 0.5}, {"press": [1, 2]}, {"drag": [[1, 5], [4, 5]], "seconds": 0.1}, {"release": true}]})",
       {{30, P::Down, {1, 2}},
        {31, P::Move, {1, 3}},
        {32, P::Move, {1, 4}},
        {33, P::Move, {1, 5}},
        {34, P::Move, {2, 5}},
        {35, P::Move, {3, 5}},
        {36, P::Move, {4, 5}},
        {36, P::Up, {4, 5}}}},
      // Time 0 is due on the first frame. A tap is a press and a release within one frame; a
      // drag of 0 s jumps.
      {R"({"steps": [{"tap": [-2, 3]}, {"wait": 0.05}, {"press": [0, 0]}, {"drag": [[2, -2]], "seconds": 0},
                     {"wait": 0.0167}, {"release": true}]})",
       {{1, P::Down, {-2, 3}}, {1, P::Up, {-2, 3}}, {3, P::Down, {0, 0}}, {3, P::Move, {2, -2}}, {4, P::Up, {2, -2}}}},
  };
  for (const Case& c : cases) {
    Engine::Initialize({});
    SetUp();
    std::vector<Applied> applied;
    Observe(applied);
    PointerStepPlayer::Play(Parse(c.steps));
    Frames(60);
    EXPECT_EQ(applied, c.applied) << c.steps;
    EXPECT_FALSE(PointerStepPlayer::IsPlaying());
  }
}

// What a person does in a window, fed frame by frame, comes back from its recording on the same
// frames at the same points: a drag with a pause in it, a tap, a press that moves on its own
// frame, and moves while the finger is up (which nothing records).
TEST_F(PointerStepsTest, ARecordingPlaysBackTheEventsItRecorded) {
  using P = PointerPhase;
  const std::vector<Applied> person = {{3, P::Move, {5, 5}},      {5, P::Down, {-1, 2}},   {6, P::Move, {-0.8f, 1.5f}},
                                       {7, P::Move, {-0.5f, 1}},  {8, P::Move, {0, 0.2f}}, {20, P::Move, {0.5f, 0}},
                                       {21, P::Move, {1, -0.5f}}, {30, P::Up, {1, -0.5f}}, {40, P::Down, {2, 2}},
                                       {40, P::Up, {2, 2}},       {50, P::Down, {-3, -3}}, {50, P::Move, {-2.5f, -3}},
                                       {51, P::Move, {-2, -3}},   {52, P::Up, {-2, -3}}};
  PointerStepRecorder recorder;
  recorder.Start();
  int frame = 0;
  for (const Applied& e : person) {
    for (; frame < e.frame; ++frame) Frames(1);
    FeedAt(e.phase, e.world);
  }
  Frames(2);
  const PointerSteps recorded = recorder.Stop();

  std::string error;
  auto reread = PointerSteps::FromJson({{"steps", recorded.ToJson()}}, error);
  ASSERT_TRUE(reread) << error;
  std::vector<Applied> played;
  Observe(played);
  PointerStepPlayer::Play(*reread);
  Frames(60);
  std::vector<Applied> expected;
  for (const Applied& e : person)
    if (e.frame != 3) expected.push_back({e.frame + 1, e.phase, e.world});  // fed on a frame, applied on the next
  EXPECT_EQ(played, expected) << recorded.ToJson().dump();
}

// A level may change its main camera while steps play: the old one switched off, or gone.
// Each step is placed by the main camera of the frame it is fed on.
TEST_F(PointerStepsTest, StepsArePlacedByTheMainCameraOfTheirFrame) {
  using P = PointerPhase;
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "old camera destroyed" : "old camera switched off");
    Engine::Initialize({});
    SetUp();
    Camera* first = Camera::main();
    ASSERT_NE(first, nullptr);
    std::vector<Applied> applied;
    Observe(applied);
    PointerStepPlayer::Play(Parse(
        R"({"steps": [{"press": [1, 2]}, {"wait": 0.1}, {"drag": [[3, 4]], "seconds": 0}, {"wait": 0.1}, {"release": true}]})"));
    Frames(3);
    if (destroyed)
      Destroy(&first->gameObject());
    else
      first->SetEnabled(false);
    GameObject* other = GameObject::Create("Other camera");
    other->SetTag("MainCamera");
    other->transform().SetPosition({6, 3, -10});
    other->AddComponent<Camera>()->orthographicSize = 7;
    Frames(20);
    EXPECT_EQ(applied, (std::vector<Applied>{{1, P::Down, {1, 2}}, {6, P::Move, {3, 4}}, {12, P::Up, {3, 4}}}));
  }
}

TEST_F(PointerStepsTest, StopLiftsAFingerTheStepsHoldDown) {
  std::vector<Applied> applied;
  Observe(applied);
  PointerStepPlayer::Play(Parse(R"({"steps": [{"press": [1, 1]}, {"drag": [[2, 2]], "seconds": 5}]})"));
  Frames(10);
  PointerStepPlayer::Stop();
  Frames(1);
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(applied.back().phase, PointerPhase::Up);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace tf
