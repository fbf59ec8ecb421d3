// One engine frame of a physics scene against the bare Box2D step of the same bodies.
//
//   BM_PhysicsSceneFrame   a headless frame (one fixed step of 0.02 s) of 200 dynamic bodies
//                          (100 pendulums on hinges, 100 boxes falling through 20 trigger zones
//                          into a walled pit) through the engine: pose sync both ways, joint
//                          reactions and break checks, callbacks. Each iteration then builds the
//                          same scene again and steps its own b2World directly, with nothing
//                          around it, from the same start (bare_us per step). ratio = frame_us /
//                          bare_us; ratio_in_frame divides by Box2D's own step timer inside the
//                          engine's frames instead (step_in_frame_us). awake_at_end: bodies
//                          still awake after the steps, the same in both runs.
//
// Both runs build the scene, settle it for a few frames, then run a fixed number of steps from
// that same start, so they simulate the same motion; each iteration checks that they end in the
// same state (bodies awake, where the bodies are), else the baseline would not be the same work.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

namespace {

constexpr int Pendulums = 100;
constexpr int Boxes = 100;
constexpr int Zones = 20;
constexpr int Steps = 600;
// Frames that settle the scene's set-up (shapes and anchors given after AddComponent) first.
constexpr int WarmUp = 5;

float PendulumX(int i) { return -25.0f + 0.5f * i; }
float BoxX(int i) { return -9.0f + 0.9f * (i % 20); }
float BoxY(int i) { return 4.0f + 0.9f * (i / 20); }
float ZoneX(int i) { return -9.5f + i; }

void BuildEngineScene() {
  tf::Engine::Initialize({.headless = true, .virtualFrameDelta = 0.02});
  auto wall = [](tf::Vector2 at, tf::Vector2 size) {
    tf::GameObject* o = tf::GameObject::Create("Wall");
    o->transform().SetPosition(at);
    o->AddComponent<tf::BoxCollider2D>()->size = size;
  };
  wall({0, -1}, {22, 1});
  wall({-10.5f, 5}, {1, 12});
  wall({10.5f, 5}, {1, 12});
  for (int i = 0; i < Pendulums; ++i) {
    tf::GameObject* o = tf::GameObject::Create("Bob");
    o->transform().SetPosition({PendulumX(i) + 1.0f, 20});
    o->AddComponent<tf::Rigidbody2D>();
    o->AddComponent<tf::CircleCollider2D>()->radius = 0.2f;
    auto* hinge = o->AddComponent<tf::HingeJoint2D>();
    hinge->anchor = {-1, 0};
    hinge->breakForce = 1e6f;
  }
  for (int i = 0; i < Boxes; ++i) {
    tf::GameObject* o = tf::GameObject::Create("Box");
    o->transform().SetPosition({BoxX(i), BoxY(i)});
    o->AddComponent<tf::Rigidbody2D>();
    o->AddComponent<tf::BoxCollider2D>()->size = {0.5f, 0.5f};
  }
  for (int i = 0; i < Zones; ++i) {
    tf::GameObject* o = tf::GameObject::Create("Zone");
    o->transform().SetPosition({ZoneX(i), 2});
    auto* box = o->AddComponent<tf::BoxCollider2D>();
    box->size = {0.8f, 0.8f};
    box->isTrigger = true;
  }
}

// How many bodies are awake and where all of them are, to tell two runs of the scene apart.
struct WorldState {
  int awake = 0;
  double positionSum = 0;
  bool operator==(const WorldState&) const = default;
};

WorldState StateOf(b2World& world) {
  WorldState s;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    s.awake += b->IsAwake() && b->GetType() != b2_staticBody;
    s.positionSum += b->GetPosition().x + 2.0 * b->GetPosition().y + 3.0 * b->GetAngle();
  }
  return s;
}

using Clock = std::chrono::steady_clock;

void BM_PhysicsSceneFrame(benchmark::State& state) {
  double frameUs = 0, bareUs = 0, stepInFrameMs = 0;
  WorldState end;
  for (auto _ : state) {
    BuildEngineScene();
    for (int i = 0; i < WarmUp; ++i) tf::Engine::RunFrame();
    b2World* world = tf::physics::World::Get();
    auto start = Clock::now();
    for (int i = 0; i < Steps; ++i) {
      tf::Engine::RunFrame();
      stepInFrameMs += world->GetProfile().step;  // every frame of 0.02 s is one step
    }
    const double engineUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    end = StateOf(*world);
    tf::Engine::Shutdown();

    BuildEngineScene();
    for (int i = 0; i < WarmUp; ++i) tf::Engine::RunFrame();
    world = tf::physics::World::Get();
    start = Clock::now();
    for (int i = 0; i < Steps; ++i) world->Step(0.02f, 8, 3);
    bareUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const WorldState bareEnd = StateOf(*world);
    tf::Engine::Shutdown();
    if (!(bareEnd == end)) {
      state.SkipWithError("the bare run ended elsewhere than the engine's: not the same work");
      return;
    }

    frameUs += engineUs;
    state.SetIterationTime(engineUs / 1e6);
  }
  const double steps = static_cast<double>(state.iterations()) * Steps;
  state.counters["frame_us"] = frameUs / steps;
  state.counters["bare_us"] = bareUs / steps;
  state.counters["step_in_frame_us"] = stepInFrameMs * 1000 / steps;
  state.counters["ratio"] = frameUs / bareUs;
  state.counters["awake_at_end"] = end.awake;
  state.counters["ratio_in_frame"] = stepInFrameMs > 0 ? frameUs / (stepInFrameMs * 1000) : 0;
  state.SetItemsProcessed(state.iterations() * Steps);
}
BENCHMARK(BM_PhysicsSceneFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
