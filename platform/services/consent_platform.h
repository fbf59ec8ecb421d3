#pragma once
// Stand-in for the consent platform: it decides whether this user must be asked for advertising
// consent, shows the consent form (consent_form_model.h) and leaves the choice in the
// application preferences under the IAB TCF v2 keys, as the real platform does:
//   "IABTCF_gdprApplies"      int, 1 inside the consent area, 0 outside (written by every update)
//   "IABTCF_PurposeConsents"  text of ten 0/1 digits, purpose 1 first (written by a form answer)
//
// The region is the debug geography of the request when this device is a test device of that
// request, else the setting below. Inside the consent area a first start needs the form; once an
// answer is stored the consent counts as obtained on later starts. While a form is up the app
// has lost focus, as when the platform's own screen covers it on a phone.
//
// The entries go to the store installed with SetPreferences (the app installs its stored
// settings there); until then they stay in memory for the life of the process.
//
// Answers come after a latency, on the stand-in's worker thread. Every request and answer goes
// to the journal (service "UMP").
//
// Settings (content/services.json, section "consent"; --consent-region and --consent-choice):
//   /consent/region         "eea" or "other" when no debug geography applies (default "other")
//   /consent/updateSeconds  latency of a consent-information update (default 0.3)
//   /consent/formSeconds    latency of loading a form (default 0.5)
//   /consent/updateError    a text: every update fails with this message (default "": none)
//   /consent/formError      a text: every form load fails with this message (default "": none)
//   /consent/deviceId       this device's hashed id for test-device lists (default: derived from
//                           the data folder, 32 upper-case hex digits)
//   /network/offline        updates and form loads fail as without a network
// and /consent/choice, /consent/form/headlessSeconds of the form model.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tf {

/// The platform's own debug geographies (their numbers are part of its interface).
enum class ConsentDebugGeography { Disabled = 0, EEA = 1, Other = 4 };

struct ConsentDebugSettings {
  ConsentDebugGeography geography = ConsentDebugGeography::Disabled;
  /// Devices on which the debug settings count; "SIMULATOR" stands for any emulated device.
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  std::optional<ConsentDebugSettings> debugSettings;
};

struct ConsentFormError {
  int errorCode = 0;
  std::string message;
};

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

/// The application preferences the TCF entries are kept in. Any thread may call.
class IConsentPreferences {
 public:
  virtual ~IConsentPreferences() = default;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  /// The text under `key`, or "" when absent.
  virtual std::string GetString(const std::string& key) = 0;
  virtual bool HasKey(const std::string& key) = 0;
};

inline constexpr const char* TcfGdprAppliesKey = "IABTCF_gdprApplies";
inline constexpr const char* TcfPurposeConsentsKey = "IABTCF_PurposeConsents";

class ConsentPlatform {
 public:
  static constexpr const char* kService = "UMP";
  /// The answer of a request: nullopt on success, else the error.
  using DoneFn = std::function<void(const std::optional<ConsentFormError>&)>;

  /// Asks whether consent is needed for this user; `done` runs on the worker thread after
  /// /consent/updateSeconds. Fails offline or with /consent/updateError. Any thread.
  static void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, DoneFn done);
  /// Whether ads may be requested now: consent obtained or not required. Any thread.
  static bool CanRequestAds();
  /// The consent status of the last update (Unknown before any). Any thread.
  static ConsentStatus consentStatus();
  /// Loads the consent form and shows it when the status is Required; `done` runs on the worker
  /// thread once the person answered, or at once (after the load latency) when no form is
  /// needed. Errors: a load failure, a form already up. Any thread.
  static void LoadAndShowConsentFormIfRequired(DoneFn done);
  /// Shows the privacy-options form so the person can change an earlier answer; `done` runs on
  /// the worker thread. Errors: options not required, a load failure, a form already up. Any thread.
  static void ShowPrivacyOptionsForm(DoneFn done);
  /// Whether this user must be offered the privacy options (Unknown before an update). Any thread.
  static PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus();

  /// Replaces the preference store; nullptr restores the in-memory default. Main thread, before
  /// the first request.
  static void SetPreferences(std::shared_ptr<IConsentPreferences> preferences);
  /// The store in use (never null). Any thread.
  static std::shared_ptr<IConsentPreferences> Preferences();

  /// This device's hashed id, as test-device lists name it. Any thread.
  static std::string DeviceHashedId();
  /// Back to the state of a fresh start: status Unknown, no pending answers (the engine does this
  /// at every start). Stored preferences stay. Main thread.
  static void Reset();
};

const char* ToString(ConsentStatus status);
const char* ToString(PrivacyOptionsRequirementStatus status);

}  // namespace tf
