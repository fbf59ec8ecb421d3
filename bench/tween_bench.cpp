// Per-frame cost of running tweens against a plain loop doing the same interpolation.
//
//   BM_TweenUpdate/N        Tweens::Update over N running position tweens (OutQuad, looping
//                           back and forth so none ends), each writing a Transform; ratio is
//                           its time over BM_PlainInterpolation's work on as many other
//                           Transforms, timed in turn with it in the same iterations
//   BM_PlainInterpolation/N the same work by hand: advance, ease with OutQuad, lerp a Vector3 and
//                           write it to the same Transforms
//   BM_TweenFrame/N         a whole headless engine frame with N running tweens; ratio is its
//                           time over an empty frame's with as many objects
//   BM_EmptyFrame           a headless frame with the same N objects and no tweens, to read the
//                           tweens' share of BM_TweenFrame

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"

namespace {

std::vector<tf::Transform*> MakeObjects(int count) {
  std::vector<tf::Transform*> out;
  for (int i = 0; i < count; ++i) out.push_back(&tf::GameObject::Create("t")->transform());
  return out;
}

void StartTweens(const std::vector<tf::Transform*>& objects) {
  for (size_t i = 0; i < objects.size(); ++i)
    tf::Tweens::LocalMove(*objects[i], {static_cast<float>(i % 7), 3, 0}, 1.0f + 0.001f * (i % 100))
        .SetEase(tf::Ease::OutQuad)
        .SetLoops(-1, tf::LoopType::Yoyo);
}

// The tweens' work done by hand, over the same kind of Transforms.
class PlainInterpolation {
 public:
  explicit PlainInterpolation(const std::vector<tf::Transform*>& objects) {
    for (size_t i = 0; i < objects.size(); ++i)
      items_.push_back({objects[i], {}, {static_cast<float>(i % 7), 3, 0}, 1.0f + 0.001f * (i % 100), 0, false});
  }
  void Step() {
    for (Item& it : items_) {
      it.elapsed += 1.0f / 60;
      if (it.elapsed >= it.duration) {
        it.elapsed -= it.duration;
        it.backward = !it.backward;
      }
      float p = it.elapsed / it.duration;
      float e = tf::Evaluate(tf::Ease::OutQuad, it.backward ? 1 - p : p);
      it.t->SetLocalPosition(tf::Vector3::Lerp(it.from, it.to, e));
    }
    benchmark::ClobberMemory();
  }

 private:
  struct Item {
    tf::Transform* t;
    tf::Vector3 from, to;
    float duration, elapsed;
    bool backward;
  };
  std::vector<Item> items_;
};

double NsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// The reported time is the tween update's alone. Both sets of objects live side by side, made the
// same way, and each iteration runs the tweens and then the plain loop, so that the machine's
// noise (other programs, clock changes) and each loop's eviction of the other's memory fall on
// both alike.
void BM_TweenUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  tf::Engine::Initialize({});
  // Made in turns, one of each, so that neither set gets the better place in memory.
  std::vector<tf::Transform*> tweened, plainOnes;
  for (int i = 0; i < count; ++i) {
    tweened.push_back(MakeObjects(1)[0]);
    plainOnes.push_back(MakeObjects(1)[0]);
  }
  PlainInterpolation plain(plainOnes);
  StartTweens(tweened);
  double tweenNs = 0, plainNs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    tf::Tweens::Update(1.0f / 60, 1.0f / 60);
    const double ns = NsSince(start);
    tweenNs += ns;
    start = std::chrono::steady_clock::now();
    plain.Step();
    plainNs += NsSince(start);
    state.SetIterationTime(ns * 1e-9);
  }
  if (tf::Tweens::ActiveCount() != count) state.SkipWithError("a tween ended: the loops must run for ever");
  state.SetItemsProcessed(state.iterations() * count);
  tf::Engine::Shutdown();
  const double runs = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["plain_ns"] = plainNs / runs;
  state.counters["ratio"] = plainNs > 0 ? tweenNs / plainNs : 0;
}
BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime();

void BM_PlainInterpolation(benchmark::State& state) {
  tf::Engine::Initialize({});
  PlainInterpolation plain(MakeObjects(static_cast<int>(state.range(0))));
  for (auto _ : state) plain.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  tf::Engine::Shutdown();
}
BENCHMARK(BM_PlainInterpolation)->Arg(10000);

// ratio: its frame over an empty frame with as many objects, timed after it in the same run (a
// frame cannot run with and without the tweens in turn).
void BM_TweenFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  tf::Engine::Initialize({});
  StartTweens(MakeObjects(count));
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) tf::Engine::RunFrame();
  const double frameNs = NsSince(start);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  tf::Engine::Shutdown();

  tf::Engine::Initialize({});
  MakeObjects(count);
  const int64_t runs = std::max<int64_t>(1, state.iterations());
  start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < runs; ++i) tf::Engine::RunFrame();
  const double emptyNs = NsSince(start);
  tf::Engine::Shutdown();
  state.counters["empty_frame_ns"] = emptyNs / static_cast<double>(runs);
  state.counters["ratio"] = emptyNs > 0 ? frameNs / emptyNs : 0;
}
BENCHMARK(BM_TweenFrame)->Arg(10000);

void BM_EmptyFrame(benchmark::State& state) {
  tf::Engine::Initialize({});
  MakeObjects(static_cast<int>(state.range(0)));
  for (auto _ : state) tf::Engine::RunFrame();
  tf::Engine::Shutdown();
}
BENCHMARK(BM_EmptyFrame)->Arg(10000);

}  // namespace
