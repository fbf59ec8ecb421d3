#include "platform/device/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/device/reachability_monitor.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/module_wakers.h"

namespace tf {
namespace {

// Modules that follow the picker while it is up.
constinit ModuleWakers pickerWakers;

// What the system reports, read on the monitor's thread. The listing is judged as it is walked,
// without a copy of it.
std::optional<NetworkReachability> ReadSystem(std::string& error);

// No override is stored as this value, so that a query reads one atomic and takes no lock.
constexpr int NoOverride = -1;

struct State {
  std::atomic<int> override{NoOverride};
  std::atomic<int> pickerRequests{0};
  std::atomic<bool> pickerAvailable{true};
  std::atomic<bool> pickerOpen{false};
  ReachabilityMonitor monitor{{.read = ReadSystem, .openChangeFeed = OpenRoutingChangeFeed}};
  static State& Get() {
    static State state;
    return state;
  }
};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Names the Linux kernel and the usual udev rules give to modems and tunnels over them.
bool IsCarrierLink(const std::string& name) {
  return StartsWith(name, "ww") || StartsWith(name, "rmnet") || StartsWith(name, "ppp") || StartsWith(name, "wwan");
}

// What one interface offers. The values are ordered, so the best of several is their maximum:
// a local network wins over carrier data, as a phone prefers Wi-Fi when both are up.
NetworkReachability Contribution(const NetworkInterfaceInfo& i) {
  if (!i.up || !i.running || i.loopback || !i.hasIpAddress) return NetworkReachability::NotReachable;
  return IsCarrierLink(i.name) ? NetworkReachability::ReachableViaCarrierDataNetwork
                               : NetworkReachability::ReachableViaLocalAreaNetwork;
}

// Interface names are shorter than IFNAMSIZ, so the name is held without an allocation.
NetworkInterfaceInfo InfoOf(const ifaddrs& it) {
  NetworkInterfaceInfo info;
  info.name = it.ifa_name ? it.ifa_name : "";
  info.up = (it.ifa_flags & IFF_UP) != 0;
  info.running = (it.ifa_flags & IFF_RUNNING) != 0;
  info.loopback = (it.ifa_flags & IFF_LOOPBACK) != 0;
  info.hasIpAddress = it.ifa_addr && (it.ifa_addr->sa_family == AF_INET || it.ifa_addr->sa_family == AF_INET6);
  return info;
}

std::optional<NetworkReachability> ReadSystem(std::string& error) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  NetworkReachability best = NetworkReachability::NotReachable;
  for (ifaddrs* it = list; it && best != NetworkReachability::ReachableViaLocalAreaNetwork; it = it->ifa_next)
    best = std::max(best, Contribution(InfoOf(*it)));
  freeifaddrs(list);
  return best;
}

// The monitor runs with the engine, so that no frame pays for starting it; a query without an
// engine starts it on demand.
class ReachabilityModule final : public EngineModule {
 public:
  ReachabilityModule() : EngineModule(71, PhasesOf<ReachabilityModule>()) {}
  void Startup() override {
    Reset();
    State::Get().monitor.Start();
  }
  void Shutdown() override {
    Reset();
    State::Get().monitor.Stop();
  }

 private:
  static void Reset() {
    auto& state = State::Get();
    state.override = NoOverride;
    state.pickerRequests = 0;
    state.pickerAvailable = true;
    state.pickerOpen = false;
  }
};
ReachabilityModule reachabilityModule;

}  // namespace

NetworkReachability Reachability::internetReachability() {
  auto& state = State::Get();
  if (const int value = state.override.load(std::memory_order_relaxed); value != NoOverride)
    return static_cast<NetworkReachability>(value);
  if (!state.monitor.Running()) [[unlikely]]
    state.monitor.Start();
  return state.monitor.Current();
}

std::vector<NetworkInterfaceInfo> Reachability::Interfaces() {
  std::vector<NetworkInterfaceInfo> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    Debug::LogWarning(std::string("Reachability: cannot list network interfaces: ") + std::strerror(errno));
    return out;
  }
  for (ifaddrs* it = list; it; it = it->ifa_next) out.push_back(InfoOf(*it));
  freeifaddrs(list);
  return out;
}

NetworkReachability Reachability::FromInterfaces(const std::vector<NetworkInterfaceInfo>& interfaces) {
  NetworkReachability best = NetworkReachability::NotReachable;
  for (const NetworkInterfaceInfo& i : interfaces) best = std::max(best, Contribution(i));
  return best;
}

void Reachability::SetOverride(std::optional<NetworkReachability> value) {
  State::Get().override = value ? static_cast<int>(*value) : NoOverride;
}

bool Reachability::OpenWifiPicker() {
  auto& state = State::Get();
  if (!state.pickerAvailable) return false;
  ++state.pickerRequests;
  Debug::Log(std::string("Wi-Fi network picker requested (") + PickWifiNetworkAction + ")");
  if (state.pickerOpen.exchange(true)) return true;  // already up: the system shows it once
  pickerWakers.WakeAll();
  // The system's screen comes over the app, as any other activity would.
  Application::NotifyFocus(false);
  Application::NotifyPause(true);
  return true;
}

void Reachability::WakeOnWifiPickerOpen(EngineModule& module) { pickerWakers.Add(module); }

bool Reachability::IsWifiPickerOpen() { return State::Get().pickerOpen; }

void Reachability::CloseWifiPicker() {
  if (!State::Get().pickerOpen.exchange(false)) return;
  Debug::Log("Wi-Fi network picker closed");
  Application::NotifyPause(false);
  Application::NotifyFocus(true);
}

int Reachability::WifiPickerRequests() { return State::Get().pickerRequests; }

void Reachability::SetWifiPickerAvailable(bool available) { State::Get().pickerAvailable = available; }

const char* ToString(NetworkReachability value) {
  switch (value) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

}  // namespace tf
