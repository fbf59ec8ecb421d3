#pragma once
// AdjustAnalyticsNetwork: ad revenue to Adjust, and Adjust's install attribution on to AppMetrica.
// It counts as ready as soon as Adjust has been started; Adjust finishes its own start-up later.

#include <atomic>
#include <string>

#include "platform/engine/scriptable_object.h"
#include "platform/services/adjust_service.h"
#include "sdk/analytics/analytics_interfaces.h"

namespace Monetization::Runtime::Analytics {

/// Configuration object at "Configurations/AdjustToken".
class AdjustConfiguration : public tf::ScriptableObject {
 public:
  std::string AppToken;
  tf::AdjustEnvironment Environment = tf::AdjustEnvironment::Sandbox;
  tf::AdjustLogLevel LogLevel = tf::AdjustLogLevel::Info;
};

class AdjustAnalyticsNetwork final : public IAnalyticsInitialization, public IAnalyticsAdRevenueService {
 public:
  /// Starts Adjust from the configuration object; ready at once. A missing object leaves the
  /// network not ready. Main thread.
  void Initialize() override;
  /// Whether Adjust has been started. Any thread.
  bool IsInitialized() const override { return isInitialized_.load(); }
  /// Tracks the impression as an Adjust ad-revenue record when ready. Any thread.
  void ReportAdRevenue(AdRevenueInfo adRevenueInfo) override;

 private:
  std::atomic<bool> isInitialized_{false};
};

}  // namespace Monetization::Runtime::Analytics
