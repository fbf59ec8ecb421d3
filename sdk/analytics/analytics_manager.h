#pragma once
// AnalyticsManager: the one switchboard of analytics. It owns one network per service and the
// revenue-threshold campaign, lists them by role, and fans every request out in fixed orders:
//   initialisation  Firebase, Adjust
//   events          AppMetrica, Firebase
//   ad revenue      Firebase, threshold campaign, Adjust, AppMetrica
// Before Initialize every request is dropped silently and every readiness question says false.
// After Initialize the lists are only read, so revenue may arrive from ad-service threads.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/analytics_interfaces.h"

namespace Monetization::Runtime::Analytics {

class AnalyticsManager {
 public:
  /// Whether Initialize has run. Any thread.
  static bool Initialized() { return initialized_.load(); }
  /// Creates the networks, fills the role lists and starts Firebase then Adjust (both answer
  /// later). A second call replaces every network. Main thread.
  static void Initialize();
  /// A parameterless event to every events network. Main thread.
  static void SendEvent(const std::string& eventName);
  /// An event with named parameters to every events network; absent parameters send the
  /// parameterless form. Main thread.
  static void SendEvent(const std::string& eventName, const std::optional<AnalyticsParameters>& parameters);
  /// An AppMetrica-only event whose JSON is folded from `parameters` (at least one). Main thread.
  static void SendAppMetricaEvent(const std::string& eventName, const std::vector<std::string>& parameters);
  /// An AppMetrica-only event with a ready JSON text, sent unchanged. Main thread.
  static void SendAppMetricaEvent(const std::string& eventName, const std::string& json);
  /// One paid impression to every revenue network, each getting its own copy. Any thread.
  static void ReportAdRevenue(const AdRevenueInfo& adRevenueInfo);

  /// Whether the initialisable network of class T is ready; false before Initialize or when no
  /// such network exists. Any thread.
  template <class T>
  static bool IsNetworkInitialized() {
    T* network = nullptr;
    return GetAnalyticsService<T>(network) && network->IsInitialized();
  }
  /// The initialisable network of class T (not owned by the caller; replaced by a later
  /// Initialize); false and nullptr before Initialize or when there is none. Any thread.
  template <class T>
  static bool GetAnalyticsService(T*& result) {
    result = nullptr;
    if (!Initialized()) return false;
    for (IAnalyticsInitialization* network : InitializableNetworks)
      if (auto* match = dynamic_cast<T*>(network)) {
        result = match;
        return true;
      }
    return false;
  }

  /// The role lists in fan-out order; they share the networks the manager owns. Written only by
  /// Initialize and Reset.
  static inline std::vector<IAnalyticsInitialization*> InitializableNetworks;
  static inline std::vector<IAnalyticsEventsService*> EventsNetworks;
  static inline std::vector<IAnalyticsAdRevenueService*> RevenueNetworks;

  /// Forgets the networks and goes back to not initialised (a fresh engine run; tests).
  static void Reset();

 private:
  static inline std::atomic<bool> initialized_{false};
};

}  // namespace Monetization::Runtime::Analytics
