// The connectivity test the no-internet panel polls once per second and the start-up and the
// rewarded-ad path ask on demand, against the bare interface listing it is built on, and the
// panel manager's per-frame tick (which only counts time between polls).
//
// Each benchmark times its own work and the baseline (getifaddrs and freeifaddrs alone) in turn,
// call by call, so that the machine's noise falls on both alike; ratio is its time over the
// baseline's. For the idle tick the ratio reads as the share of one poll that a frame costs.

#include <benchmark/benchmark.h>

#include <ifaddrs.h>

#include <chrono>

#include "platform/device/reachability.h"
#include "sdk/internet/internet_panel_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

double NsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// The baseline: the system call alone, listing and freeing the interfaces.
double ListInterfacesNs() {
  const auto start = Clock::now();
  ifaddrs* list = nullptr;
  benchmark::DoNotOptimize(getifaddrs(&list));
  freeifaddrs(list);
  return NsSince(start);
}

// Times `work` against the baseline, each iteration one of each; the reported time is the work's
// alone.
template <class Work>
void AgainstListing(benchmark::State& state, Work&& work) {
  double workNs = 0, baselineNs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    work();
    const double ns = NsSince(start);
    workNs += ns;
    baselineNs += ListInterfacesNs();
    state.SetIterationTime(ns * 1e-9);
  }
  const double runs = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
  state.counters["baseline_ns"] = baselineNs / runs;
  state.counters["ratio"] = baselineNs > 0 ? workNs / baselineNs : 0;
}

void ListInterfacesOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ListInterfacesNs());
}
BENCHMARK(ListInterfacesOnly);

void InternetReachability(benchmark::State& state) {
  AgainstListing(state, [] { benchmark::DoNotOptimize(tf::Reachability::internetReachability()); });
}
BENCHMARK(InternetReachability)->UseManualTime();

void InternetAvailable(benchmark::State& state) {
  AgainstListing(state, [] { benchmark::DoNotOptimize(Monetization::InternetPanelManager::InternetAvailable()); });
}
BENCHMARK(InternetAvailable)->UseManualTime();

// A frame between polls: no engine is running, so unscaled delta is 0 and the poll never fires.
// A tick is far shorter than the clock's resolution, so the baseline is timed after the ticks.
void PanelManagerIdleTick(benchmark::State& state) {
  Monetization::InternetPanelManager manager;
  manager.timer = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    manager.Tick();
    benchmark::DoNotOptimize(manager.timer);
  }
  const double runs = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
  const double tickNs = NsSince(start) / runs;
  constexpr int Listings = 200;
  double listingNs = 0;
  for (int i = 0; i < Listings; ++i) listingNs += ListInterfacesNs();
  state.counters["baseline_ns"] = listingNs / Listings;
  state.counters["ratio"] = tickNs / (listingNs / Listings);
}
BENCHMARK(PanelManagerIdleTick);

}  // namespace
