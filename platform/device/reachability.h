#pragma once
// Whether the device can reach a network, and the system's Wi-Fi network picker.
//
// The test is what a phone reports from its connection manager, not a request: here, whether
// some interface other than loopback is up, running and holds an IPv4 or IPv6 address
// (getifaddrs). Wireless wide-area and point-to-point links count as carrier data, everything
// else as a local network. Nothing is sent anywhere. The reading is kept by a monitor that reads
// again only when the system reports a change of links or addresses (reachability_monitor.h),
// so a query is an atomic load: no system call and no lock on the asking thread.
//
// The desktop has no Wi-Fi picker to open: a request is recorded and logged, so headless runs and
// tests can see that the app asked for it.

#include <optional>
#include <string>
#include <vector>

namespace tf {

class EngineModule;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// One network interface as the system lists it (one entry per address).
struct NetworkInterfaceInfo {
  std::string name;
  bool up = false;
  bool running = false;
  bool loopback = false;
  /// The address is IPv4 or IPv6 (not a link-layer or absent address).
  bool hasIpAddress = false;
};

/// The action of the request that opens the system's Wi-Fi network picker.
inline constexpr const char* PickWifiNetworkAction = "android.net.wifi.PICK_WIFI_NETWORK";

class Reachability {
 public:
  /// What the device reports now: the override when set, else the monitor's last reading of the
  /// system's interfaces (the monitor starts with the engine, or on the first query without one).
  /// Any thread; a failed listing logs one warning per outage and reads as NotReachable.
  static NetworkReachability internetReachability();
  /// The interfaces the system lists now (empty when the listing fails). Any thread.
  static std::vector<NetworkInterfaceInfo> Interfaces();
  /// The reachability a listing of interfaces stands for. Pure.
  static NetworkReachability FromInterfaces(const std::vector<NetworkInterfaceInfo>& interfaces);
  /// Makes internetReachability() report `value` (tests, an offline switch); nullopt goes back to
  /// the real test. Cleared when the engine starts and shuts down. Any thread.
  static void SetOverride(std::optional<NetworkReachability> value);

  /// Asks the system to show its Wi-Fi network picker, a screen of the system's over the app: the
  /// app loses focus and pauses until the person goes back (CloseWifiPicker). Recorded and
  /// logged. False (and no record) when the picker was made unavailable. Main thread.
  static bool OpenWifiPicker();
  /// Whether the picker is up. Any thread.
  static bool IsWifiPickerOpen();
  /// The person goes back from the picker: the app resumes and regains focus. Main thread.
  static void CloseWifiPicker();
  /// How many picker requests were made since the engine started. Any thread.
  static int WifiPickerRequests();
  /// Makes OpenWifiPicker fail (tests of a device without the picker); reset at engine start.
  static void SetWifiPickerAvailable(bool available);
  /// Wakes `module` whenever the picker comes up, so a module that only acts on it may sleep
  /// while it is down. From the module's constructor (static initialisation).
  static void WakeOnWifiPickerOpen(EngineModule& module);
};

/// "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork".
const char* ToString(NetworkReachability value);

}  // namespace tf
