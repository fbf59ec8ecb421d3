/*
 * Checks analytics events against naming and size rules and writes them to the journal, either as
 * logged or as dropped with the reason. Events are accepted only after a dependency check,
 * answered on a worker thread after a configured delay, has come back as Available, and while
 * collection is enabled. Those flags, the consent choices and a generation number share one
 * mutex-guarded state. The engine module resets that state at each startup, so the check has to be
 * made again in every run.
 */
#include "platform/services/firebase_analytics_service.h"

#include <algorithm>
#include <array>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/services/journal.h"
#include "platform/services/service_clock.h"
#include "platform/services/service_settings.h"

namespace tf {
namespace {

// The position is the numeric value of the status, used in both directions: ConfiguredStatus casts
// the index to the enum and ToString indexes with the enum. Index 3, for example, is
// "UnavailableMissing". Reordering one side alone would change the meaning of configured names.
constexpr std::array kStatusNames = {"Available",           "UnavailableDisabled",   "UnavailableInvalid",
                                     "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
                                     "UnavailableUpdating", "UnavailableOther"};

// Names the service keeps for its own automatic events; logging them by hand is refused.
constexpr std::array kReservedEvents = {
    "ad_activeview", "ad_click", "ad_exposure", "ad_query", "ad_reward", "adunit_exposure", "app_background",
    "app_clear_data", "app_exception", "app_remove", "app_store_refund", "app_store_subscription_cancel",
    "app_store_subscription_convert", "app_store_subscription_renew", "app_update", "app_upgrade",
    "dynamic_link_app_open", "dynamic_link_app_update", "dynamic_link_first_open", "error", "first_open",
    "first_visit", "in_app_purchase", "notification_dismiss", "notification_foreground", "notification_open",
    "notification_receive", "os_update", "session_start", "session_start_with_rollout", "user_engagement"};
constexpr std::array kReservedPrefixes = {"firebase_", "google_", "ga_"};

struct State {
  std::mutex mutex;
  bool available = false;
  bool collection = true;
  std::uint64_t generation = 0;  // answers of a check from before a Reset are ignored
  std::map<FirebaseConsentType, FirebaseConsentStatus> consent;
};
State& S() {
  static State state;
  return state;
}
ServiceWorker& Worker() {
  static ServiceWorker worker("FirebaseAnalytics");
  return worker;
}

// The match is exact, including case. An unknown name logs a warning and counts as unavailable, so
// a mistyped setting shows up as a failed check and not as a working service.
FirebaseDependencyStatus ConfiguredStatus() {
  std::string name = ServiceSettings::Value<std::string>("/analytics/firebase/dependencyStatus", "Available");
  for (size_t i = 0; i < kStatusNames.size(); ++i)
    if (name == kStatusNames[i]) return static_cast<FirebaseDependencyStatus>(i);
  Debug::LogWarning("FirebaseAnalytics: unknown /analytics/firebase/dependencyStatus \"" + name +
                    "\"; answering UnavailableOther");
  return FirebaseDependencyStatus::UnavailableOther;
}

nlohmann::json ParametersJson(const std::vector<FirebaseParameter>& parameters) {
  // Created as an array explicitly, so an event without parameters is journaled as [] and not as
  // null.
  nlohmann::json out = nlohmann::json::array();
  for (const FirebaseParameter& p : parameters) {
    // Numbers stay JSON numbers and texts stay strings, so 5.0 and "5.0" can be told apart in the
    // journal.
    nlohmann::json value = std::holds_alternative<double>(p.value) ? nlohmann::json(std::get<double>(p.value))
                                                                   : nlohmann::json(std::get<std::string>(p.value));
    out.push_back({{"name", p.name}, {"value", value}});
  }
  return out;
}

// The first reason the service would refuse this event, or empty.
std::string EventProblem(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
  // Checks run in a fixed order and stop at the first hit: event name, parameter count, then each
  // parameter's name and value in turn. An event with a bad name and too many parameters reports
  // only the name.
  if (std::string p = FirebaseAnalyticsService::NameProblem(name, true); !p.empty()) return "event name " + p;
  if (parameters.size() > FirebaseAnalyticsService::kMaxParameters)
    return std::to_string(parameters.size()) + " parameters, at most " +
           std::to_string(FirebaseAnalyticsService::kMaxParameters) + " allowed";
  for (const FirebaseParameter& parameter : parameters) {
    // With false the list of reserved events is skipped: "error" is refused as an event name but
    // allowed for a parameter. Reserved prefixes are refused for both.
    if (std::string p = FirebaseAnalyticsService::NameProblem(parameter.name, false); !p.empty())
      return "parameter name " + p;
    if (const auto* text = std::get_if<std::string>(&parameter.value);
        text && text->size() > FirebaseAnalyticsService::kMaxTextValueLength)
      return "parameter \"" + parameter.name + "\" has a text value of " + std::to_string(text->size()) +
             " characters, at most " + std::to_string(FirebaseAnalyticsService::kMaxTextValueLength) + " allowed";
  }
  return {};
}

// Both LogEvent overloads end here. A missing dependency check is tested first, so it is the
// reported reason even with collection off, and the event's own rules are looked at only when the
// service is ready and collecting.
void Log(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
  nlohmann::json payload{{"parameters", ParametersJson(parameters)}};
  State& s = S();
  // Both flags are copied under one lock and used after it is released, so the mutex is not held
  // while checking and journaling.
  bool ready, collection;
  {
    std::lock_guard lock(s.mutex);
    ready = s.available;
    collection = s.collection;
  }
  std::string problem;
  if (!ready) {
    problem = "Firebase is not initialised (the dependency check has not answered Available)";
  } else if (!collection) {
    // The real service discards these quietly: collection being off is the app's own choice.
    payload["dropped"] = "collection disabled";
    Journal::Append(FirebaseAnalyticsService::kService, "LogEventDropped", name, std::move(payload));
    return;
  } else {
    problem = EventProblem(name, parameters);
  }
  if (!problem.empty()) {
    Debug::LogWarning("FirebaseAnalytics: event \"" + name + "\" dropped: " + problem);
    payload["dropped"] = problem;
    Journal::Append(FirebaseAnalyticsService::kService, "LogEventDropped", name, std::move(payload));
    return;
  }
  Journal::Append(FirebaseAnalyticsService::kService, "LogEvent", name, std::move(payload));
}

// A fresh service at every engine start, so runs and tests do not inherit an earlier check.
class FirebaseAnalyticsModule final : public EngineModule {
 public:
  FirebaseAnalyticsModule() : EngineModule(0, PhasesOf<FirebaseAnalyticsModule>()) {}
  void Startup() override { FirebaseAnalyticsService::Reset(); }
};
FirebaseAnalyticsModule module;

}  // namespace

const char* ToString(FirebaseDependencyStatus status) {
  // A value past the table, such as 8, gets the fallback; a negative one turns into a huge size_t
  // and ends there too.
  auto i = static_cast<size_t>(status);
  return i < kStatusNames.size() ? kStatusNames[i] : "UnavailableOther";
}

const char* ToString(FirebaseConsentType type) {
  switch (type) {
    case FirebaseConsentType::AnalyticsStorage: return "AnalyticsStorage";
    case FirebaseConsentType::AdStorage: return "AdStorage";
    case FirebaseConsentType::AdUserData: return "AdUserData";
    case FirebaseConsentType::AdPersonalization: return "AdPersonalization";
  }
  return "?";
}

const char* ToString(FirebaseConsentStatus status) {
  return status == FirebaseConsentStatus::Granted ? "Granted" : "Denied";
}

// The generation is noted at the call, so a check that is still waiting when Reset runs neither
// changes the new state nor calls `done`.
void FirebaseAnalyticsService::CheckAndFixDependenciesAsync(std::function<void(FirebaseDependencyStatus)> done) {
  double latency = ServiceSettings::Value<double>("/analytics/firebase/dependencyLatency", 0.4);
  std::uint64_t generation;
  {
    std::lock_guard lock(S().mutex);
    generation = S().generation;
  }
  Journal::Append(kService, "CheckAndFixDependencies", "");
  Worker().Post(latency, [generation, done = std::move(done)] {
    // Read when the delay is over, so a setting changed in the meantime decides the answer.
    FirebaseDependencyStatus status = ConfiguredStatus();
    {
      State& s = S();
      std::lock_guard lock(s.mutex);
      // Compared and acted on under the lock that Reset also holds while raising the number, so no
      // Reset can slip between the test and the write.
      if (s.generation != generation) return;
      // Assigned either way: a later check with another status makes an available service
      // unavailable again.
      s.available = status == FirebaseDependencyStatus::Available;
    }
    Journal::Append(kService, "DependencyStatus", ToString(status));
    // Called without the lock, because a typical callback logs an event or asks IsAvailable(), and
    // both take this non-recursive mutex.
    if (done) done(status);
  });
}

void FirebaseAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  {
    std::lock_guard lock(S().mutex);
    S().collection = enabled;
  }
  Journal::Append(kService, "SetAnalyticsCollectionEnabled", "", {{"enabled", enabled}});
}

void FirebaseAnalyticsService::LogEvent(const std::string& name) { Log(name, {}); }

void FirebaseAnalyticsService::LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) {
  Log(name, parameters);
}

void FirebaseAnalyticsService::SetConsent(const std::map<FirebaseConsentType, FirebaseConsentStatus>& consent) {
  nlohmann::json payload = nlohmann::json::object();
  {
    std::lock_guard lock(S().mutex);
    // Merges into the earlier choices: types absent from the argument keep their value. Granting
    // AdStorage and later denying AdUserData leaves both entries, and the journal gets the whole
    // merged set, not just the change.
    for (auto [type, status] : consent) S().consent[type] = status;
    for (auto [type, status] : S().consent) payload[ToString(type)] = ToString(status);
  }
  Journal::Append(kService, "SetConsent", "", std::move(payload));
}

bool FirebaseAnalyticsService::IsAvailable() {
  std::lock_guard lock(S().mutex);
  return S().available;
}

bool FirebaseAnalyticsService::CollectionEnabled() {
  std::lock_guard lock(S().mutex);
  return S().collection;
}

// Returns a phrase that EventProblem puts after "event name " or "parameter name ", or "" for an
// acceptable name. The empty test must stay first, since front() on an empty view is undefined. A
// name of exactly kMaxNameLength passes.
std::string FirebaseAnalyticsService::NameProblem(std::string_view name, bool isEventName) {
  if (name.empty()) return "is empty";
  if (name.size() > kMaxNameLength)
    return "\"" + std::string(name) + "\" is " + std::to_string(name.size()) + " characters long, at most " +
           std::to_string(kMaxNameLength) + " allowed";
  // Plain ASCII ranges, unlike std::isalpha, do not depend on the locale and are well defined for
  // negative char values.
  auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isAlpha(name.front())) return "\"" + std::string(name) + "\" must start with a letter";
  for (char c : name)
    if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '_')
      return "\"" + std::string(name) + "\" may hold only letters, digits and underscores";
  // The underscore belongs to the prefix and case matters: "ga_level" is refused, while "gallery"
  // and "GA_level" pass.
  for (const char* prefix : kReservedPrefixes)
    if (name.starts_with(prefix)) return "\"" + std::string(name) + "\" uses the reserved prefix " + prefix;
  // Compares whole names: "app_update" is refused, "app_updated" is not.
  if (isEventName && std::find(kReservedEvents.begin(), kReservedEvents.end(), name) != kReservedEvents.end())
    return "\"" + std::string(name) + "\" is reserved for the service's own events";
  return {};
}

// A check still queued on the worker is not removed; raising the generation makes it end without
// effect. Collection goes back to enabled, so an app that turned it off must do so again after
// each engine start.
void FirebaseAnalyticsService::Reset() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.available = false;
  s.collection = true;
  s.consent.clear();
  ++s.generation;
}

}  // namespace tf
