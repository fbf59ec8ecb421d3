// Cost of the engine's per-frame bookkeeping against a plain loop of virtual calls.
//
//   BM_IdleBehavioursFrame/N   one headless frame with N behaviours that override no per-step
//                              hook (the engine skips them)
//   BM_EmptyHookBehavioursFrame/N  the same with FixedUpdate, Update and LateUpdate overridden
//                              by empty bodies, in frames of exactly one fixed step (three hook
//                              calls per object and frame)
//   BM_PlainVirtualLoop/N      the same number of indirect calls (three per object) in a vector
//   BM_SequencesStartFinish    10,000 timed sequences started, resumed once and finished
//   BM_PlainVirtualLoopForSequences  the baseline for it: three indirect calls per sequence
//                              (its start, resume and finish steps)
// The frame benchmarks time the plain loop of the same size right after each frame, so both
// see the same machine load, and report ratio = frame / plain loop. The plain loop's objects are of two classes with external linkage,
// reached through an opaque pointer, so every call is a real indirect call the compiler can
// neither devirtualise nor inline, as the engine's hook calls are.

#include <benchmark/benchmark.h>

#include <chrono>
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

}  // namespace

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Tick() = 0;
};
struct PlainTickA : PlainBase {
  void Tick() override { benchmark::ClobberMemory(); }
};
struct PlainTickB : PlainBase {
  void Tick() override { benchmark::ClobberMemory(); }
};

namespace {

std::vector<std::unique_ptr<PlainBase>> MakePlain(int count) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < count; ++i) {
    PlainBase* o = i % 2 ? static_cast<PlainBase*>(new PlainTickB) : new PlainTickA;
    benchmark::DoNotOptimize(o);  // the dynamic type is unknown to the loop that calls it
    objects.emplace_back(o);
  }
  return objects;
}

void RunPlain(const std::vector<std::unique_ptr<PlainBase>>& objects) {
  for (int pass = 0; pass < 3; ++pass)
    for (const auto& o : objects) o->Tick();
}

double NsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// Times `body` once per iteration and, right after it, the plain loop over `count` objects, so
// that both see the same machine load; reports plain_ns and ratio = body / plain loop.
template <class Body>
void TimeAgainstPlain(benchmark::State& state, int count, Body body) {
  auto objects = MakePlain(count);
  RunPlain(objects);
  double ns = 0, plainNs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    body();
    ns += NsSince(start);
    start = std::chrono::steady_clock::now();
    RunPlain(objects);
    plainNs += NsSince(start);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["plain_ns"] = runs > 0 ? plainNs / runs : 0;
  state.counters["ratio"] = plainNs > 0 ? ns / plainNs : 0;
}

void BM_IdleBehavioursFrame(benchmark::State& state) {
  tf::Engine::Initialize({});
  for (int i = 0; i < state.range(0); ++i) tf::GameObject::Create("idle")->AddComponent<Idle>();
  tf::Engine::RunFrame();  // Start
  TimeAgainstPlain(state, static_cast<int>(state.range(0)), [] { tf::Engine::RunFrame(); });
  state.SetItemsProcessed(state.iterations() * state.range(0));
  tf::Engine::Shutdown();
}
BENCHMARK(BM_IdleBehavioursFrame)->Arg(1000)->Arg(10000);

void BM_EmptyHookBehavioursFrame(benchmark::State& state) {
  // Frames of one fixed step each, so that every frame makes three hook calls per object, as
  // the plain loop does.
  tf::Engine::Initialize({.virtualFrameDelta = 0.02});
  for (int i = 0; i < state.range(0); ++i) tf::GameObject::Create("hooks")->AddComponent<EmptyHooks>();
  tf::Engine::RunFrame();
  TimeAgainstPlain(state, static_cast<int>(state.range(0)), [] { tf::Engine::RunFrame(); });
  state.SetItemsProcessed(state.iterations() * state.range(0));
  tf::Engine::Shutdown();
}
BENCHMARK(BM_EmptyHookBehavioursFrame)->Arg(1000)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
  auto objects = MakePlain(static_cast<int>(state.range(0)));
  for (auto _ : state) RunPlain(objects);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000);

void BM_SequencesStartFinish(benchmark::State& state) {
  tf::Engine::Initialize({});
  Stepper* owner = tf::GameObject::Create("owner")->AddComponent<Stepper>();
  TimeAgainstPlain(state, 10000, [owner] {
    for (int i = 0; i < 10000; ++i) owner->StartSequence(owner->OneStep());
    tf::Engine::RunFrame();
  });
  state.SetItemsProcessed(state.iterations() * 10000);
  tf::Engine::Shutdown();
}
BENCHMARK(BM_SequencesStartFinish);

void BM_PlainVirtualLoopForSequences(benchmark::State& state) {
  auto objects = MakePlain(10000);
  for (auto _ : state) RunPlain(objects);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PlainVirtualLoopForSequences);

}  // namespace
