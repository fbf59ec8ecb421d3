#pragma once
// The game's way into analytics: MonetizationServices::Analytics.

#include <string>
#include <vector>

#include "sdk/analytics/analytics_type.h"

namespace Monetization::MonetizationServices {

class Analytics {
 public:
  /// An AppMetrica event named after `eventName` ("Extras", "GameData") whose JSON is folded from
  /// the texts (at least one); dropped before analytics starts. Main thread.
  static void SendAppMetricaEvent(AnalyticsType eventName, const std::vector<std::string>& parameters);
  /// An AppMetrica event with a ready JSON text; dropped before analytics starts. Main thread.
  static void SendAppMetricaEvent(const std::string& eventName, const std::string& json);
};

}  // namespace Monetization::MonetizationServices
