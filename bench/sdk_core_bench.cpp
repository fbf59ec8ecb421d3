// Idle ticks of the SDK's per-frame services, and enqueue-drain throughput of the dispatcher
// from four producer threads against a plain mutex-protected deque in the same run.

#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/core/concurrent_actions.h"
#include "sdk/core/custom_dispatcher.h"

namespace {

// Idle cost is measured on empty queues, while the throughput pair runs one shared harness,
// handing it an enqueue and a drain callable so that both queues do the same work. Producers only
// enqueue; draining stays on the benchmark's own thread.
void IdleTick(benchmark::State& state) {
  Monetization::CustomDispatcher dispatcher;
  Monetization::ConcurrentActions actions;
  for (auto _ : state) {
    dispatcher.Tick();
    actions.Tick();
  }
}
BENCHMARK(IdleTick);

// Baseline: the idle test of a queue that always takes its lock.
void IdleTickLocked(benchmark::State& state) {
  std::mutex mutex;
  std::deque<std::function<void()>> queue;
  for (auto _ : state) {
    std::lock_guard lock(mutex);
    benchmark::DoNotOptimize(queue.empty());
  }
}
BENCHMARK(IdleTickLocked);

constexpr int Producers = 4;
constexpr int PerProducer = 20000;

template <class Enqueue, class Drain>
void Throughput(benchmark::State& state, Enqueue&& enqueue, Drain&& drain) {
  for (auto _ : state) {
    std::atomic<long> ran{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < Producers; ++p)
      threads.emplace_back([&] {
        for (int i = 0; i < PerProducer; ++i) enqueue([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
        // Counted after this producer's last enqueue, so once finished reaches Producers every
        // action has been handed over.
        ++finished;
      });
    while (finished < Producers) drain();
    for (auto& t : threads) t.join();
    // The loop can see the last producer finish after a drain that missed its final actions, so
    // one more pass collects them before the count: 4 * 20000 = 80000.
    drain();
    if (ran != long(Producers) * PerProducer) state.SkipWithError("lost actions");
  }
  state.SetItemsProcessed(state.iterations() * Producers * PerProducer);
}

void DispatcherFourProducers(benchmark::State& state) {
  Monetization::CustomDispatcher dispatcher;
  Throughput(state, [&](std::function<void()> a) { dispatcher.Enqueue(std::move(a)); }, [&] { dispatcher.Tick(); });
}
// Real time, because the producers' work is on other threads and the main thread's CPU time would
// leave it out.
BENCHMARK(DispatcherFourProducers)->UseRealTime()->Unit(benchmark::kMillisecond);

void MutexDequeFourProducers(benchmark::State& state) {
  std::mutex mutex;
  std::deque<std::function<void()>> queue;
  Throughput(
      state,
      [&](std::function<void()> a) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(a));
      },
      [&] {
        std::lock_guard lock(mutex);
        while (!queue.empty()) {
          auto a = std::move(queue.front());
          queue.pop_front();
          // Runs with the lock still held, so producers wait for the whole drain and an action
          // must not enqueue here: std::mutex is not recursive.
          a();
        }
      });
}
BENCHMARK(MutexDequeFourProducers)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
