/*
 * Translates analytics calls into AppMetrica service calls. Activate copies the configuration
 * object into the service's config, and the other methods build a JSON text or a record and hand
 * it over at once. They keep no state and do not check that activation took place. Event
 * parameters travel as JSON text, whether converted from typed values, folded from a text list or
 * supplied ready-made.
 */
#include "sdk/analytics/app_metrica_analytics_network.h"

#include <nlohmann/json.hpp>

#include "platform/engine/resources.h"
#include "platform/engine/type_registry.h"
#include "platform/services/appmetrica_service.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_configurations_path.h"
#include "sdk/core/monetization_preferences.h"

namespace Monetization::Runtime::Analytics {

TF_REGISTER(AppMetricaConfiguration) {
  type.Base<tf::ScriptableObject>()
      .Field("ApiKey", &AppMetricaConfiguration::ApiKey)
      .Field("Logs", &AppMetricaConfiguration::Logs)
      .Field("CrashReporting", &AppMetricaConfiguration::CrashReporting)
      .Field("NativeCrashReporting", &AppMetricaConfiguration::NativeCrashReporting)
      .Field("SessionsAutoTracking", &AppMetricaConfiguration::SessionsAutoTracking)
      .Field("SessionTimeout", &AppMetricaConfiguration::SessionTimeout);
}

namespace {

// A JSON string literal of `text`, quotes included. Invalid UTF-8 is replaced rather than thrown.
std::string Quoted(const std::string& text) {
  // The indent of -1 keeps the text on one line, and false leaves non-ASCII characters as they are
  // instead of escaping them.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The active alternative decides the JSON type, so numbers and booleans stay unquoted and an empty
// value becomes null. A new alternative in the variant needs its own overload, as it could
// otherwise fail to compile or slip into an existing one by implicit conversion.
nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
  struct Visitor {
    nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
    nlohmann::ordered_json operator()(const std::string& v) const { return v; }
    nlohmann::ordered_json operator()(bool v) const { return v; }
    nlohmann::ordered_json operator()(std::int32_t v) const { return v; }
    nlohmann::ordered_json operator()(std::int64_t v) const { return v; }
    // Widening keeps the float's exact value, so 0.1f is written as 0.10000000149011612, not as
    // 0.1.
    nlohmann::ordered_json operator()(float v) const { return static_cast<double>(v); }
    nlohmann::ordered_json operator()(double v) const { return v; }
  };
  return std::visit(Visitor{}, value);
}

tf::AppMetricaAdType GetAdType(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return tf::AppMetricaAdType::Interstitial;
    case AdFormat::Rewarded: return tf::AppMetricaAdType::Rewarded;
    case AdFormat::Banner: return tf::AppMetricaAdType::Banner;
    case AdFormat::MRec: return tf::AppMetricaAdType::Mrec;
    case AdFormat::CollapsibleBanner: return tf::AppMetricaAdType::Banner;
    // Leaves the switch for the shared Other result, which also catches a value outside the
    // enumeration.
    case AdFormat::AppOpen: break;
  }
  return tf::AppMetricaAdType::Other;
}

}  // namespace

void AppMetricaAnalyticsNetwork::Activate() {
  auto* settings = tf::Resources::Load<AppMetricaConfiguration>(MonetizationConfigurationsPath::AppMetrica);
  if (!settings) return;  // the loader has named the missing resource
  tf::AppMetricaConfig config;
  config.apiKey = settings->ApiKey;
  config.sessionsAutoTracking = settings->SessionsAutoTracking;
  config.nativeCrashReporting = settings->NativeCrashReporting;
  config.crashReporting = settings->CrashReporting;
  config.sessionTimeout = settings->SessionTimeout;
  config.logs = settings->Logs;
  // Only a count of exactly 1 marks a first launch; 0 would be taken as an update too, so the
  // count must already include this launch when Activate runs.
  config.firstActivationAsUpdate = MonetizationPreferences::SessionCount.Get() != 1;
  tf::AppMetricaService::Activate(config);
}

std::string AppMetricaAnalyticsNetwork::GetJsonFromParams(const std::vector<std::string>& parameters) {
  // Every element but the last opens one level as a key; the last is the innermost value.
  // A per-call buffer rather than one shared one keeps this safe from any thread.
  std::string json;
  // Must come first: back() is undefined on an empty list, and size() - 1 would wrap around to a
  // huge brace count.
  if (parameters.empty()) return json;
  // For (a, b, c) the loop writes {"a":{"b": and leaves "c" to the line after it. Comparing i + 1
  // with the size avoids subtracting from an unsigned number.
  for (size_t i = 0; i + 1 < parameters.size(); ++i) json += "{" + Quoted(parameters[i]) + ":";
  json += Quoted(parameters.back());
  // One closing brace per opened level: two for three texts, none for a single text, which
  // therefore stays a bare JSON string and not an object.
  json.append(parameters.size() - 1, '}');
  return json;
}

void AppMetricaAnalyticsNetwork::ReportExternalAttribution(const tf::AdjustAttribution& a) {
  tf::AppMetricaExternalAttribution attribution;
  attribution.source = "adjust";
  attribution.data = {{"trackerToken", a.trackerToken}, {"trackerName", a.trackerName}, {"network", a.network},
                      {"campaign", a.campaign},         {"adgroup", a.adgroup},         {"creative", a.creative},
                      {"clickLabel", a.clickLabel},     {"adid", a.adid},               {"costAmount", a.costAmount},
                      {"costCurrency", a.costCurrency}, {"costType", a.costType}};
  tf::AppMetricaService::ReportExternalAttribution(attribution);
}

void AppMetricaAnalyticsNetwork::SendEvent(const std::string& name) { tf::AppMetricaService::ReportEvent(name, "{}"); }

void AppMetricaAnalyticsNetwork::SendEvent(const std::string& name, const AnalyticsParameters& parameters) {
  // Created explicitly as an object so that an empty parameter list dumps as {} and not as null.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  // Assigning through the key means a repeated key would keep its first position but take the last
  // value.
  for (const auto& [key, value] : parameters) object[key] = ToJson(value);
  tf::AppMetricaService::ReportEvent(name, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AppMetricaAnalyticsNetwork::SendEvent(const std::string& name, const std::vector<std::string>& parameters) {
  // Checked here because the fold of an empty list is an empty text, which is not valid JSON.
  if (parameters.empty()) {
    Message::LogError(Tag::Appmetrica, "Event " + name + " needs at least one parameter; not sent");
    return;
  }
  tf::AppMetricaService::ReportEvent(name, GetJsonFromParams(parameters));
}

// The text is neither parsed nor checked, so the caller answers for its being valid JSON.
void AppMetricaAnalyticsNetwork::SendEvent(const std::string& name, const std::string& json) {
  tf::AppMetricaService::ReportEvent(name, json);
}

void AppMetricaAnalyticsNetwork::ReportAdRevenue(AdRevenueInfo info) {
  tf::AppMetricaAdRevenue revenue;
  revenue.adRevenue = info.Revenue;
  revenue.currency = info.Currency;
  revenue.adNetwork = info.AdSource;
  revenue.adUnitId = info.AdUnitName;
  revenue.adPlacementName = info.AdPlacement;
  revenue.adType = GetAdType(info.AdFormat);
  // The payload is a single pair with the version text as its key and the ad platform as its
  // value.
  revenue.payload = {{SdkVersion, info.Platform}};
  tf::AppMetricaService::ReportAdRevenue(revenue);
}

}  // namespace Monetization::Runtime::Analytics
