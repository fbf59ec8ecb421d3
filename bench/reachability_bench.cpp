// The connectivity test that the no-internet panel polls once per second, the stand-ins ask on
// their threads and the start-up and the rewarded-ad path ask on demand, and the panel manager's
// per-frame tick (which only counts time between polls).
//
// A query reads what the reachability monitor keeps, so its baseline is a bare atomic load: each
// iteration times a batch of queries and then a batch of loads, in turn, so that the machine's
// noise falls on both alike; ratio is the queries' time over the loads'. The interface listing
// that the monitor makes when the system reports a change (and that each query used to make) is
// timed in the same run as listing_ns, for scale.

#include <benchmark/benchmark.h>

#include <ifaddrs.h>

#include <atomic>
#include <chrono>

#include "platform/device/reachability.h"
#include "platform/services/service_settings.h"
#include "sdk/internet/internet_panel_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

// A query is far shorter than the clock's resolution, so they are timed in batches.
constexpr int Batch = 256;

double NsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

double ListInterfacesNs() {
  const auto start = Clock::now();
  ifaddrs* list = nullptr;
  benchmark::DoNotOptimize(getifaddrs(&list));
  freeifaddrs(list);
  return NsSince(start);
}

std::atomic<int> bareFlag{0};

double BareLoadsNs() {
  const auto start = Clock::now();
  for (int i = 0; i < Batch; ++i) benchmark::DoNotOptimize(bareFlag.load(std::memory_order_relaxed));
  return NsSince(start);
}

// Times `work` against the bare loads, a batch of each per iteration; the reported time is the
// work's batch, and call_ns one call of it.
template <class Work>
void AgainstAtomicLoad(benchmark::State& state, Work&& work) {
  work();  // the monitor starts on the first query without an engine
  double workNs = 0, baselineNs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < Batch; ++i) work();
    const double ns = NsSince(start);
    workNs += ns;
    baselineNs += BareLoadsNs();
    state.SetIterationTime(ns * 1e-9);
  }
  const double calls = state.iterations() > 0 ? static_cast<double>(state.iterations()) * Batch : 1;
  constexpr int Listings = 50;
  double listingNs = 0;
  for (int i = 0; i < Listings; ++i) listingNs += ListInterfacesNs();
  state.counters["call_ns"] = workNs / calls;
  state.counters["baseline_ns"] = baselineNs / calls;
  state.counters["ratio"] = baselineNs > 0 ? workNs / baselineNs : 0;
  state.counters["listing_ns"] = listingNs / Listings;
}

void ListInterfacesOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ListInterfacesNs());
}
BENCHMARK(ListInterfacesOnly);

void InternetReachability(benchmark::State& state) {
  AgainstAtomicLoad(state, [] { benchmark::DoNotOptimize(tf::Reachability::internetReachability()); });
}
BENCHMARK(InternetReachability)->UseManualTime();

void ServiceSettingsOffline(benchmark::State& state) {
  AgainstAtomicLoad(state, [] { benchmark::DoNotOptimize(tf::ServiceSettings::Offline()); });
}
BENCHMARK(ServiceSettingsOffline)->UseManualTime();

void InternetAvailable(benchmark::State& state) {
  AgainstAtomicLoad(state, [] { benchmark::DoNotOptimize(Monetization::InternetPanelManager::InternetAvailable()); });
}
BENCHMARK(InternetAvailable)->UseManualTime();

// A frame between polls: no engine is running, so unscaled delta is 0 and the poll never fires.
// The timer is not passed to DoNotOptimize: the library's writable-value form, as GCC compiles it
// here, stores a stale stack slot back into the float, so the timer read as garbage past 1 and
// every tick polled.
void PanelManagerIdleTick(benchmark::State& state) {
  Monetization::InternetPanelManager manager;
  manager.timer = 0;
  AgainstAtomicLoad(state, [&] {
    manager.Tick();
    benchmark::ClobberMemory();
  });
  if (manager.timer != 0) state.SkipWithError("the idle tick's timer moved: it was not idle");
}
BENCHMARK(PanelManagerIdleTick)->UseManualTime();

}  // namespace
