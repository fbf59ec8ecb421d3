#pragma once
// Stand-in for the AppMetrica analytics service: activation, events with JSON parameters, ad
// revenue, external attribution and unhandled exceptions. Every call goes to the journal
// (service "AppMetrica"); a call the real service would refuse (before activation, an event whose
// parameters are not valid JSON, an empty name) is journalled as "...Rejected" with one warning.
//
// Settings (content/services.json, section "analytics"):
//   /analytics/appmetrica/sessionStartLatency  seconds from activation until the service reports
//                                              its first session as started (0.2)
//
// The service state is fresh at every engine start: not activated.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tf {

/// The activation configuration.
struct AppMetricaConfig {
  std::string apiKey;
  bool logs = false;
  bool crashReporting = true;
  bool nativeCrashReporting = true;
  bool sessionsAutoTracking = true;
  /// Seconds of inactivity that end a session.
  int sessionTimeout = 10;
  /// Counts this activation as an update of an earlier installation, not a new one.
  bool firstActivationAsUpdate = false;
};

enum class AppMetricaAdType { Native, Banner, Rewarded, Interstitial, Mrec, Other };

/// One paid ad impression.
struct AppMetricaAdRevenue {
  double adRevenue = 0;
  std::string currency;
  std::optional<AppMetricaAdType> adType;
  std::string adNetwork;
  std::string adUnitId;
  std::string adPlacementName;
  std::map<std::string, std::string> payload;
};

/// Attribution data another service found for this installation.
struct AppMetricaExternalAttribution {
  std::string source;  // e.g. "adjust"
  nlohmann::json data = nlohmann::json::object();
};

class AppMetricaService {
 public:
  static constexpr const char* kService = "AppMetrica";

  /// Activates the service; a second activation in the same process is ignored with a warning,
  /// an empty api key refuses the activation with a warning. Any thread.
  static void Activate(const AppMetricaConfig& config);
  /// Whether Activate succeeded in this run. Any thread.
  static bool IsActivated();
  /// Reports an event without parameters. Any thread.
  static void ReportEvent(const std::string& name);
  /// Reports an event whose parameters are a JSON text (empty: none); a text that is not valid
  /// JSON rejects the event with a warning. Any thread.
  static void ReportEvent(const std::string& name, const std::string& json);
  /// Reports one ad impression's revenue; a negative or non-finite revenue or an empty currency
  /// rejects it with a warning. Any thread.
  static void ReportAdRevenue(const AppMetricaAdRevenue& revenue);
  /// Reports an attribution found by another service; an empty source rejects it. Any thread.
  static void ReportExternalAttribution(const AppMetricaExternalAttribution& attribution);
  /// Reports an error the app did not handle. Any thread.
  static void ReportUnhandledException(const std::string& type, const std::string& message,
                                       const std::string& stackTrace = {});
  /// Back to the state of a fresh start (the engine does this at every start). Main thread.
  static void Reset();
};

/// "Banner", "Rewarded"... as the journal writes it.
const char* ToString(AppMetricaAdType type);

}  // namespace tf
