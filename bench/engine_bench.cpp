// Cost of the engine's per-frame bookkeeping against a plain loop of virtual calls.
//
//   BM_IdleBehavioursFrame/N   one headless frame with N behaviours that override no per-step
//                              hook (the engine skips them)
//   BM_EmptyHookBehavioursFrame/N  the same with FixedUpdate, Update and LateUpdate overridden
//                              by empty bodies
//   BM_PlainVirtualLoop/N      the same number of virtual calls (three per object) in a vector
//   BM_SequencesStartFinish    10,000 timed sequences started, resumed once and finished
//   BM_PlainVirtualLoopForSequences  the baseline for it: three virtual calls per sequence
//                              (its start, resume and finish steps)

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sequence.h"

namespace {

class Idle : public tf::Behaviour {};

// Overrides the three per-step hooks with empty bodies, so the engine must call them.
class EmptyHooks : public tf::Behaviour {
 public:
  void FixedUpdate() override { benchmark::ClobberMemory(); }
  void Update() override { benchmark::ClobberMemory(); }
  void LateUpdate() override { benchmark::ClobberMemory(); }
};

class Stepper : public tf::Behaviour {
 public:
  tf::Sequence OneStep() { co_await tf::NextFrame(); }
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Tick() {}
};
struct PlainIdle final : PlainBase {
  int counter = 0;
  void Tick() override { benchmark::DoNotOptimize(++counter); }
};

void BM_IdleBehavioursFrame(benchmark::State& state) {
  tf::Engine::Initialize({});
  for (int i = 0; i < state.range(0); ++i) tf::GameObject::Create("idle")->AddComponent<Idle>();
  tf::Engine::RunFrame();  // Start
  for (auto _ : state) tf::Engine::RunFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  tf::Engine::Shutdown();
}
BENCHMARK(BM_IdleBehavioursFrame)->Arg(1000)->Arg(10000);

void BM_EmptyHookBehavioursFrame(benchmark::State& state) {
  tf::Engine::Initialize({});
  for (int i = 0; i < state.range(0); ++i) tf::GameObject::Create("hooks")->AddComponent<EmptyHooks>();
  tf::Engine::RunFrame();
  for (auto _ : state) tf::Engine::RunFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  tf::Engine::Shutdown();
}
BENCHMARK(BM_EmptyHookBehavioursFrame)->Arg(1000)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<PlainIdle>());
  for (auto _ : state)
    for (int pass = 0; pass < 3; ++pass)
      for (auto& o : objects) o->Tick();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000);

void BM_SequencesStartFinish(benchmark::State& state) {
  tf::Engine::Initialize({});
  Stepper* owner = tf::GameObject::Create("owner")->AddComponent<Stepper>();
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) owner->StartSequence(owner->OneStep());
    tf::Engine::RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  tf::Engine::Shutdown();
}
BENCHMARK(BM_SequencesStartFinish);

void BM_PlainVirtualLoopForSequences(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < 10000; ++i) objects.push_back(std::make_unique<PlainIdle>());
  for (auto _ : state)
    for (int pass = 0; pass < 3; ++pass)
      for (auto& o : objects) o->Tick();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PlainVirtualLoopForSequences);

}  // namespace
