// The connectivity test the no-internet panel polls once per second and the start-up and the
// rewarded-ad path ask on demand, against the bare interface listing it is built on, and the
// panel manager's per-frame tick (which only counts time between polls).

#include <benchmark/benchmark.h>

#include <ifaddrs.h>

#include "platform/device/reachability.h"
#include "sdk/internet/internet_panel_manager.h"

namespace {

// Baseline: the system call alone, listing and freeing the interfaces.
void ListInterfacesOnly(benchmark::State& state) {
  for (auto _ : state) {
    ifaddrs* list = nullptr;
    benchmark::DoNotOptimize(getifaddrs(&list));
    freeifaddrs(list);
  }
}
BENCHMARK(ListInterfacesOnly);

void InternetReachability(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tf::Reachability::internetReachability());
}
BENCHMARK(InternetReachability);

void InternetAvailable(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Monetization::InternetPanelManager::InternetAvailable());
}
BENCHMARK(InternetAvailable);

// A frame between polls: no engine is running, so unscaled delta is 0 and the poll never fires.
void PanelManagerIdleTick(benchmark::State& state) {
  Monetization::InternetPanelManager manager;
  manager.timer = 0;
  for (auto _ : state) {
    manager.Tick();
    benchmark::DoNotOptimize(manager.timer);
  }
}
BENCHMARK(PanelManagerIdleTick);

}  // namespace
