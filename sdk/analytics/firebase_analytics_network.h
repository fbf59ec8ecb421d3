#pragma once
// FirebaseAnalyticsNetwork: events and ad revenue to Firebase Analytics, once Firebase has said
// its dependencies are available; it then also starts remote configuration. Until then (and for
// the whole process when Firebase is unavailable) its events and revenue are dropped.

#include <atomic>
#include <memory>
#include <string>

#include "sdk/analytics/analytics_interfaces.h"

namespace Monetization::Runtime::Analytics {

class FirebaseAnalyticsNetwork final : public IAnalyticsInitialization,
                                       public IAnalyticsEventsService,
                                       public IAnalyticsAdRevenueService,
                                       public std::enable_shared_from_this<FirebaseAnalyticsNetwork> {
 public:
  /// Asks Firebase for its dependencies; the answer continues on the main thread through the
  /// dispatcher. Main thread; the object must be owned by a shared_ptr.
  void Initialize() override;
  /// Whether Firebase answered "available". Any thread.
  bool IsInitialized() const override { return isInitialized_.load(); }
  /// Logs the event without parameters when ready; dropped otherwise. Main thread.
  void SendEvent(const std::string& name) override;
  /// Logs the event with every value as a text parameter when ready. Main thread.
  void SendEvent(const std::string& name, const AnalyticsParameters& parameters) override;
  /// Logs "ad_impression", "ad_impression_D0" and "ad_impression_D7" with the same seven
  /// parameters when ready. Any thread.
  void ReportAdRevenue(AdRevenueInfo adRevenueInfo) override;

 private:
  void OnDependencies(bool available);
  std::atomic<bool> isInitialized_{false};
};

}  // namespace Monetization::Runtime::Analytics
