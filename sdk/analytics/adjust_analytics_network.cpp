/*
 * Starts Adjust from a configuration resource and turns each paid impression into an Adjust
 * revenue record. Impressions that arrive before Initialize has set the ready flag are dropped,
 * not queued. Attribution flows the other way, out of Adjust's callback and into AppMetrica.
 */
#include "sdk/analytics/adjust_analytics_network.h"

#include "platform/engine/resources.h"
#include "platform/engine/type_registry.h"
#include "sdk/analytics/app_metrica_analytics_network.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_configurations_path.h"

TF_REGISTER_ENUM(tf::AdjustEnvironment, {"Sandbox", tf::AdjustEnvironment::Sandbox},
                 {"Production", tf::AdjustEnvironment::Production});
TF_REGISTER_ENUM(tf::AdjustLogLevel, {"Verbose", tf::AdjustLogLevel::Verbose}, {"Debug", tf::AdjustLogLevel::Debug},
                 {"Info", tf::AdjustLogLevel::Info}, {"Warn", tf::AdjustLogLevel::Warn},
                 {"Error", tf::AdjustLogLevel::Error}, {"Assert", tf::AdjustLogLevel::Assert},
                 {"Suppress", tf::AdjustLogLevel::Suppress});

namespace Monetization::Runtime::Analytics {

TF_REGISTER(AdjustConfiguration) {
  type.Base<tf::ScriptableObject>()
      .Field("AppToken", &AdjustConfiguration::AppToken)
      .Field("Environment", &AdjustConfiguration::Environment)
      .Field("LogLevel", &AdjustConfiguration::LogLevel);
}

void AdjustAnalyticsNetwork::Initialize() {
  Message::Log(Tag::Adjust, "Initiazling...");
  auto* settings = tf::Resources::Load<AdjustConfiguration>(MonetizationConfigurationsPath::Adjust);
  if (!settings) return;  // the loader has named the missing resource
  tf::AdjustConfig config;
  config.appToken = settings->AppToken;
  config.environment = settings->Environment;
  config.logLevel = settings->LogLevel;
  // Arrives on Adjust's thread; AppMetrica takes reports from any thread.
  config.attributionChanged = [](const tf::AdjustAttribution& attribution) {
    // The call is static and the lambda captures nothing, so the callback stays valid after
    // AnalyticsManager replaces this network.
    AppMetricaAnalyticsNetwork::ReportExternalAttribution(attribution);
  };
  tf::AdjustService::Start(config);
  // Set last, so a reporting thread that reads true finds Adjust already started.
  isInitialized_ = true;
}

void AdjustAnalyticsNetwork::ReportAdRevenue(AdRevenueInfo info) {
  if (!IsInitialized()) return;
  tf::AdjustAdRevenue revenue;
  // Any other platform leaves the source at its default, and the record is still sent.
  if (info.Platform == "AppLovin") revenue.source = "applovin_max_sdk";
  else if (info.Platform == "Admob") revenue.source = "admob_sdk";
  revenue.revenue = info.Revenue;
  revenue.currency = info.Currency;
  revenue.adRevenueNetwork = info.AdSource;
  // The text begins with a space: format name F and unit "home" give " F_home".
  revenue.adRevenueUnit = " " + AdFormatName(info.AdFormat) + "_" + info.AdUnitName;
  revenue.adRevenuePlacement = info.AdPlacement;
  tf::AdjustService::TrackAdRevenue(revenue);
}

}  // namespace Monetization::Runtime::Analytics
