#pragma once
// Stand-in for the Firebase Analytics service: the dependency check, collection, events and
// consent, with the service's own validation. Accepted and dropped calls alike go to the journal
// (service "FirebaseAnalytics"); an event the real service would refuse is dropped with one
// warning line, as the real one drops it with a log line.
//
// Settings (content/services.json, section "analytics"):
//   /analytics/firebase/dependencyStatus   text, "Available" (default) or the name of an
//                                           unavailable status, e.g. "UnavailableMissing"
//   /analytics/firebase/dependencyLatency  seconds until the dependency check answers (0.4)
//
// The service state is fresh at every engine start: dependencies unchecked, collection enabled.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tf {

enum class FirebaseDependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

/// One event parameter: a text or a double value.
struct FirebaseParameter {
  std::string name;
  std::variant<std::string, double> value;
};

enum class FirebaseConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class FirebaseConsentStatus { Granted, Denied };

class FirebaseAnalyticsService {
 public:
  static constexpr const char* kService = "FirebaseAnalytics";
  static constexpr size_t kMaxNameLength = 40;
  static constexpr size_t kMaxParameters = 25;
  static constexpr size_t kMaxTextValueLength = 100;

  /// Checks (and "fixes") the service's dependencies. `done` runs once, on the service's worker
  /// thread, after the configured latency, with the configured status. Any thread.
  static void CheckAndFixDependenciesAsync(std::function<void(FirebaseDependencyStatus)> done);
  /// Switches analytics collection; events logged while it is off are discarded. Any thread.
  static void SetAnalyticsCollectionEnabled(bool enabled);
  /// Logs an event without parameters; an invalid name, or a call before the dependency check
  /// answered Available, drops it with a warning. Any thread.
  static void LogEvent(const std::string& name);
  /// Logs an event with parameters, validated as by the real service (see the limits above);
  /// an invalid event is dropped whole, with a warning. Any thread.
  static void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters);
  /// Records the consent signals; types not named keep their previous status. Any thread.
  static void SetConsent(const std::map<FirebaseConsentType, FirebaseConsentStatus>& consent);

  /// Whether the last dependency check answered Available. Any thread.
  static bool IsAvailable();
  /// Whether collection is on. Any thread.
  static bool CollectionEnabled();
  /// Why the service refuses an event or parameter name; empty when the name is valid.
  static std::string NameProblem(std::string_view name, bool isEventName);
  /// Back to the state of a fresh start (the engine does this at every start). Main thread.
  static void Reset();
};

/// The status's name ("Available", "UnavailableMissing"...).
const char* ToString(FirebaseDependencyStatus status);
/// "AnalyticsStorage", "AdStorage", "AdUserData" or "AdPersonalization".
const char* ToString(FirebaseConsentType type);
/// "Granted" or "Denied".
const char* ToString(FirebaseConsentStatus status);

}  // namespace tf
