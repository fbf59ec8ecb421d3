// The frame's hand-shake with the outside-service workers: a headless Advance over the game's
// number of stand-in workers when nothing is due, against the floor of asking that many workers
// anything at all (one uncontended lock each), and against a frame where one task is due.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/services/service_clock.h"

namespace {

// Ad networks, analytics services, remote configuration, consent and the store review.
constexpr int GameWorkers = 8;

std::vector<std::unique_ptr<tf::ServiceWorker>> MakeWorkers() {
  std::vector<std::unique_ptr<tf::ServiceWorker>> workers;
  for (int i = 0; i < GameWorkers; ++i) workers.push_back(std::make_unique<tf::ServiceWorker>("bench"));
  return workers;
}

void AdvanceNothingDue(benchmark::State& state) {
  auto workers = MakeWorkers();
  tf::ServiceClock::Reset();
  double now = 0;
  for (auto _ : state) tf::ServiceClock::Advance(now += 1.0 / 60, true);
}
BENCHMARK(AdvanceNothingDue);

void AdvanceOneTaskDue(benchmark::State& state) {
  auto workers = MakeWorkers();
  tf::ServiceClock::Reset();
  double now = 0;
  int ran = 0;
  for (auto _ : state) {
    workers[0]->Post(0, [&ran] { ++ran; });
    tf::ServiceClock::Advance(now += 1.0 / 60, true);
  }
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(AdvanceOneTaskDue);

// Baseline: one uncontended lock and unlock per worker, the least a hand-shake can cost.
void LockEachWorkerOnce(benchmark::State& state) {
  std::array<std::mutex, GameWorkers> mutexes;
  for (auto _ : state)
    for (std::mutex& m : mutexes) {
      std::lock_guard lock(m);
      benchmark::ClobberMemory();
    }
}
BENCHMARK(LockEachWorkerOnce);

}  // namespace
