/*
 * Checks analytics calls and writes them to the journal. Each report builds its payload, tests its
 * own arguments where it has rules for them, and then asks whether the service is activated. A
 * call that fails goes to Reject, so it still leaves a journal entry. Activate succeeds once until
 * Reset and may post a delayed session start, which is tied to its run by the generation number.
 */
#include "platform/services/appmetrica_service.h"

#include <cmath>
#include <mutex>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/services/journal.h"
#include "platform/services/service_clock.h"
#include "platform/services/service_settings.h"

namespace tf {
namespace {

struct State {
  std::mutex mutex;
  bool activated = false;
  // Raised by Reset. A delayed session start carries the number it was created under and does
  // nothing once the two differ.
  std::uint64_t generation = 0;
};
State& S() {
  static State state;
  return state;
}
ServiceWorker& Worker() {
  static ServiceWorker worker("AppMetrica");
  return worker;
}

// Logs a warning and keeps the refused data with the reason added. A refused ReportEvent is
// journalled as "ReportEventRejected", so accepted and refused calls can be told apart by entry
// name.
void Reject(const std::string& call, const std::string& name, nlohmann::json payload, const std::string& why) {
  Debug::LogWarning("AppMetrica: " + call + (name.empty() ? "" : " \"" + name + "\"") + " rejected: " + why);
  payload["rejected"] = why;
  Journal::Append(AppMetricaService::kService, call + "Rejected", name, std::move(payload));
}

// The service refuses everything but activation until it has been activated.
bool Activated() {
  std::lock_guard lock(S().mutex);
  return S().activated;
}
constexpr const char* kNotActivated = "AppMetrica is not activated";

class AppMetricaModule final : public EngineModule {
 public:
  AppMetricaModule() : EngineModule(0, PhasesOf<AppMetricaModule>()) {}
  // Each engine run starts out not activated.
  void Startup() override { AppMetricaService::Reset(); }
};
AppMetricaModule module;

}  // namespace

const char* ToString(AppMetricaAdType type) {
  switch (type) {
    case AppMetricaAdType::Native: return "Native";
    case AppMetricaAdType::Banner: return "Banner";
    case AppMetricaAdType::Rewarded: return "Rewarded";
    case AppMetricaAdType::Interstitial: return "Interstitial";
    case AppMetricaAdType::Mrec: return "Mrec";
    case AppMetricaAdType::Other: return "Other";
  }
  // Reached only by a value outside the enumerators. With no default case in the switch, compilers
  // can warn when a new enumerator is left out.
  return "Other";
}

void AppMetricaService::Activate(const AppMetricaConfig& config) {
  nlohmann::json payload{{"apiKey", config.apiKey},
                         {"logs", config.logs},
                         {"crashReporting", config.crashReporting},
                         {"nativeCrashReporting", config.nativeCrashReporting},
                         {"sessionsAutoTracking", config.sessionsAutoTracking},
                         {"sessionTimeout", config.sessionTimeout},
                         {"firstActivationAsUpdate", config.firstActivationAsUpdate}};
  // Tested before the flag is set, so a call with an empty key does not use up the one activation.
  if (config.apiKey.empty()) return Reject("Activate", "", std::move(payload), "the api key is empty");
  std::uint64_t generation;
  bool again;
  {
    // Reading and setting the flag under one lock lets only one of several simultaneous calls find
    // it clear.
    std::lock_guard lock(S().mutex);
    again = S().activated;
    S().activated = true;
    generation = S().generation;
  }
  if (again) return Reject("Activate", "", std::move(payload), "already activated; the second activation is ignored");
  Journal::Append(kService, "Activate", "", std::move(payload));
  if (config.logs) Debug::Log("AppMetrica: activated, api key " + config.apiKey);
  // Without automatic tracking no SessionStart entry is written.
  if (!config.sessionsAutoTracking) return;
  double latency = ServiceSettings::Value<double>("/analytics/appmetrica/sessionStartLatency", 0.2);
  Worker().Post(latency, [generation, update = config.firstActivationAsUpdate] {
    {
      std::lock_guard lock(S().mutex);
      // If Activate ran at generation 1 and Reset has since made it 2, this start belongs to the
      // earlier run and is dropped.
      if (S().generation != generation) return;
    }
    Journal::Append(kService, "SessionStart", "", {{"installation", update ? "update" : "new"}});
  });
}

bool AppMetricaService::IsActivated() { return Activated(); }

void AppMetricaService::ReportEvent(const std::string& name) { ReportEvent(name, std::string()); }

void AppMetricaService::ReportEvent(const std::string& name, const std::string& json) {
  // Empty text is not valid JSON, so it is turned into an empty object first. The last argument
  // turns exceptions off, and bad text gives a discarded value that is tested below.
  nlohmann::json parameters = json.empty() ? nlohmann::json::object() : nlohmann::json::parse(json, nullptr, false);
  if (name.empty()) return Reject("ReportEvent", name, {{"json", json}}, "the event name is empty");
  if (parameters.is_discarded())
    return Reject("ReportEvent", name, {{"json", json}}, "the parameters are not valid JSON: " + json);
  // Comes after the argument checks, so a malformed event is rejected for its own fault even
  // before activation.
  if (!Activated()) return Reject("ReportEvent", name, {{"json", json}}, kNotActivated);
  // The text as received, too: the parsed form does not keep the members' order.
  Journal::Append(kService, "ReportEvent", name, {{"parameters", std::move(parameters)}, {"json", json}});
}

void AppMetricaService::ReportAdRevenue(const AppMetricaAdRevenue& revenue) {
  // An unset adType becomes null, which keeps it apart from an explicit "Other".
  nlohmann::json payload{{"adRevenue", revenue.adRevenue},
                         {"currency", revenue.currency},
                         {"adType", revenue.adType ? nlohmann::json(ToString(*revenue.adType)) : nlohmann::json()},
                         {"adNetwork", revenue.adNetwork},
                         {"adUnitId", revenue.adUnitId},
                         {"adPlacementName", revenue.adPlacementName},
                         {"payload", revenue.payload}};
  if (!std::isfinite(revenue.adRevenue) || revenue.adRevenue < 0) {
    // Negative amounts take this path too: -1.5 is journalled as the text "-1.500000".
    payload["adRevenue"] = std::to_string(revenue.adRevenue);  // JSON has no NaN or infinity
    return Reject("ReportAdRevenue", revenue.adNetwork, std::move(payload), "the revenue is not a finite amount >= 0");
  }
  if (revenue.currency.empty())
    return Reject("ReportAdRevenue", revenue.adNetwork, std::move(payload), "the currency is empty");
  if (!Activated()) return Reject("ReportAdRevenue", revenue.adNetwork, std::move(payload), kNotActivated);
  Journal::Append(kService, "ReportAdRevenue", revenue.adNetwork, std::move(payload));
}

void AppMetricaService::ReportExternalAttribution(const AppMetricaExternalAttribution& attribution) {
  // The source is not in the payload because it serves as the entry's name.
  nlohmann::json payload{{"data", attribution.data}};
  if (attribution.source.empty())
    return Reject("ReportExternalAttribution", "", std::move(payload), "the attribution source is empty");
  if (!Activated()) return Reject("ReportExternalAttribution", attribution.source, std::move(payload), kNotActivated);
  Journal::Append(kService, "ReportExternalAttribution", attribution.source, std::move(payload));
}

void AppMetricaService::ReportUnhandledException(const std::string& type, const std::string& message,
                                                 const std::string& stackTrace) {
  // Has no argument checks, so an empty type or stack trace is accepted once the service is
  // activated.
  nlohmann::json payload{{"message", message}, {"stackTrace", stackTrace}};
  if (!Activated()) return Reject("ReportUnhandledException", type, std::move(payload), kNotActivated);
  Journal::Append(kService, "ReportUnhandledException", type, std::move(payload));
}

void AppMetricaService::Reset() {
  std::lock_guard lock(S().mutex);
  S().activated = false;
  // Changed under the same lock as the flag, so Activate reads a matching pair.
  ++S().generation;
}

}  // namespace tf
