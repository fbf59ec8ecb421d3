/*
 * Passes the game's AppMetrica events on to AnalyticsManager, turning the enumeration into an
 * event name where one is given.
 */
#include "sdk/analytics/monetization_services_analytics.h"

#include <string>

#include "sdk/analytics/analytics_manager.h"

const char* AnalyticsTypeName(AnalyticsType type) {
  switch (type) {
    case AnalyticsType::Extras: return "Extras";
    case AnalyticsType::GameData: return "GameData";
  }
  // Static storage keeps the returned pointer valid after the return, one buffer per thread. The
  // next unnamed value on the same thread overwrites it, so copy the text to keep it.
  static thread_local std::string number;
  number = std::to_string(static_cast<std::int32_t>(type));
  return number.c_str();
}

namespace Monetization::MonetizationServices {

void Analytics::SendAppMetricaEvent(AnalyticsType eventName, const std::vector<std::string>& parameters) {
  Runtime::Analytics::AnalyticsManager::SendAppMetricaEvent(AnalyticsTypeName(eventName), parameters);
}

void Analytics::SendAppMetricaEvent(const std::string& eventName, const std::string& json) {
  Runtime::Analytics::AnalyticsManager::SendAppMetricaEvent(eventName, json);
}

}  // namespace Monetization::MonetizationServices
