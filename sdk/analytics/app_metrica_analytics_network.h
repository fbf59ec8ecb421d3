#pragma once
// AppMetricaAnalyticsNetwork: events (general, from a text list, or with a ready JSON text) and
// ad revenue to AppMetrica. AppMetrica itself is activated once at app start, before analytics
// exists, from the AppMetricaConfiguration object.

#include <string>
#include <vector>

#include "platform/engine/scriptable_object.h"
#include "platform/services/adjust_service.h"
#include "sdk/analytics/analytics_interfaces.h"

namespace Monetization::Runtime::Analytics {

/// Configuration object at "Configurations/AppMetricaSettings".
class AppMetricaConfiguration : public tf::ScriptableObject {
 public:
  std::string ApiKey;
  bool Logs = false;
  bool CrashReporting = true;
  bool NativeCrashReporting = true;
  bool SessionsAutoTracking = true;
  /// Seconds.
  int SessionTimeout = 10;
};

class AppMetricaAnalyticsNetwork final : public IAnalyticsEventsService, public IAnalyticsAdRevenueService {
 public:
  /// The SDK version AppMetrica's revenue payload is keyed by.
  static constexpr const char* SdkVersion = "5.1.0-beta3";

  /// Activates AppMetrica from the configuration object; every launch but the first (stored
  /// session count 1) counts as an update. A missing object logs one error and activates nothing.
  /// Main thread, once per process.
  static void Activate();
  /// Folds texts into nested JSON: (k, v) gives {"k":"v"}, (a, b, c) {"a":{"b":"c"}}, (x) "x".
  /// Each element is escaped as a JSON string. Empty for an empty list.
  static std::string GetJsonFromParams(const std::vector<std::string>& parameters);
  /// Hands an attribution found by Adjust to AppMetrica. Any thread.
  static void ReportExternalAttribution(const tf::AdjustAttribution& attribution);

  /// Reports the event with an empty JSON object. Main thread.
  void SendEvent(const std::string& name) override;
  /// Reports the event with the parameters as one JSON object, in their order. Main thread.
  void SendEvent(const std::string& name, const AnalyticsParameters& parameters) override;
  /// Reports the event with the JSON folded from the texts; an empty list logs an error and
  /// reports nothing. Main thread.
  void SendEvent(const std::string& name, const std::vector<std::string>& parameters);
  /// Reports the event with `json` unchanged. Main thread.
  void SendEvent(const std::string& name, const std::string& json);
  /// Reports one paid impression as an AppMetrica revenue record. Any thread.
  void ReportAdRevenue(AdRevenueInfo adRevenueInfo) override;
};

}  // namespace Monetization::Runtime::Analytics
