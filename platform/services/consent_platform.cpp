/*
 * Runs the consent flow on two threads. Public calls are journaled and queue a delayed job on one
 * worker; the job decides the outcome, answers there, and hands a form that must be shown to the
 * main thread through a queue which an engine module drains. The person's choice goes to the
 * preference store, while status and options sit in one shared state behind a mutex. Each request
 * remembers the generation number of its start, and Reset raises that number so that older work
 * stops at its next check. An information update has to succeed before a form can appear, since a
 * form is shown only for a status that an update has set.
 */
#include "platform/services/consent_platform.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/services/consent_form_model.h"
#include "platform/services/journal.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/service_clock.h"
#include "platform/services/service_settings.h"

namespace tf {
namespace {

constexpr const char* Service = ConsentPlatform::kService;
constexpr const char* GdprAppliesKey = TcfGdprAppliesKey;
constexpr const char* PurposeConsentsKey = TcfPurposeConsentsKey;

class MemoryPreferences final : public IConsentPreferences {
 public:
  // Integers are kept as decimal text, so a 1 written here reads back through GetString as "1".
  void SetInt(const std::string& key, int value) override { Set(key, std::to_string(value)); }
  void SetString(const std::string& key, const std::string& value) override { Set(key, value); }
  std::string GetString(const std::string& key) override {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
  }
  // Tells a key stored with empty text from a missing one; GetString gives "" for both.
  bool HasKey(const std::string& key) override {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
  }

 private:
  void Set(const std::string& key, std::string value) {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
  }
  std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

// Error codes as the platform numbers them.
constexpr int InternalError = 1;
constexpr int InvalidOperation = 3;
constexpr int NetworkError = 2;

// Built on first use, so it does not depend on the order in which static objects of other files
// are set up.
ServiceWorker& Worker() {
  static ServiceWorker worker(Service);
  return worker;
}

// The mutex guards status, options and preferences. The generation is atomic because the jobs and
// form callbacks compare it without taking that mutex.
struct State {
  std::mutex mutex;
  ConsentStatus status = ConsentStatus::Unknown;
  PrivacyOptionsRequirementStatus options = PrivacyOptionsRequirementStatus::Unknown;
  // Work the worker hands to the main thread (the form is on screen, so it lives there). A
  // frame with nothing handed over reads one flag there.
  MainThreadQueue toMain;
  std::shared_ptr<IConsentPreferences> preferences = std::make_shared<MemoryPreferences>();
  // Bumped by Reset so that answers of an earlier engine run are dropped.
  std::atomic<std::uint64_t> generation{1};
  static State& Get() {
    static State state;
    return state;
  }
};

void PostToMain(std::function<void()> work) { State::Get().toMain.Deliver(std::move(work)); }

// Success is written as an explicit null "error" with no "errorCode", so a journal entry shows
// that the call ended well.
nlohmann::json ErrorJson(const std::optional<ConsentFormError>& error) {
  if (!error) return {{"error", nullptr}};
  return {{"error", error->message}, {"errorCode", error->errorCode}};
}

// Common end of a request: merges the error fields into the payload, journals it, then calls back.
// The journal comes first so that entries caused by the callback follow the answer they react to.
// An empty `done` is allowed.
void Answer(const ConsentPlatform::DoneFn& done, const char* call, const std::optional<ConsentFormError>& error,
            nlohmann::json payload = nlohmann::json::object()) {
  payload.update(ErrorJson(error));
  Journal::Append(Service, call, "", std::move(payload));
  if (done) done(error);
}

// Being offline wins over a configured error text: with both set the answer has code 2, with the
// text alone code 1 and that text as message. nullopt means the caller may go on.
std::optional<ConsentFormError> NetworkFailure(const char* what, const char* settingPointer) {
  if (ServiceSettings::Offline()) return ConsentFormError{NetworkError, std::string(what) + ": no network connection."};
  const std::string forced = ServiceSettings::Value<std::string>(settingPointer, "");
  if (!forced.empty()) return ConsentFormError{InternalError, forced};
  return std::nullopt;
}

// Sixteen digits plus the terminating zero fill the 17 characters. Leading zeros are kept, so 255
// becomes "00000000000000FF" and the width of a device id never changes.
std::string Hex64(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
  return text;
}

// FNV-1a: XOR in a byte, then multiply, wrapping modulo 2^64. Bytes are read as unsigned because a
// negative char would be sign-extended and flip the upper bits of the hash too. Empty text returns
// the seed.
std::uint64_t Fnv1a(const std::string& text, std::uint64_t seed) {
  std::uint64_t hash = seed;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

// Whether the request's debug settings apply here, and the region they or the setting give.
bool InConsentArea(const ConsentRequestParameters& parameters) {
  // A test device takes its answer from the geography alone: with Other the result is false even
  // if the region setting says "eea". A device that is not listed, or a geography of Disabled,
  // falls through to the setting. The entry "SIMULATOR" matches whatever the device's own id is.
  if (parameters.debugSettings && parameters.debugSettings->geography != ConsentDebugGeography::Disabled) {
    const std::string self = ConsentPlatform::DeviceHashedId();
    bool testDevice = false;
    for (const std::string& id : parameters.debugSettings->testDeviceHashedIds)
      testDevice = testDevice || id == self || id == "SIMULATOR";
    if (testDevice) return parameters.debugSettings->geography == ConsentDebugGeography::EEA;
    // What the real platform prints so that developers can add their phone to the list.
    Debug::Log("Consent platform: this device is not a test device; add \"" + self +
               "\" to the test-device list to use the debug geography");
  }
  return ServiceSettings::Value<std::string>("/consent/region", "other") == "eea";
}

// Shows a form on the main thread; `done` gets the answer on the worker thread.
void ShowForm(ConsentFormKind kind, std::uint64_t generation, ConsentPlatform::DoneFn done, const char* answerCall) {
  PostToMain([kind, generation, done = std::move(done), answerCall] {
    auto& state = State::Get();
    if (state.generation != generation) return;
    // The form receives the answer stored so far, which is "" when there is none yet.
    const bool opened = ConsentForms::Open(kind, ConsentPlatform::Preferences()->GetString(PurposeConsentsKey),
                                           [generation, done, answerCall](const std::string& purposes) {
      auto& state = State::Get();
      if (state.generation != generation) return;
      // The store is written before the status turns Obtained, so whoever sees the new status also
      // finds the purposes. A later update relies on this key to report Obtained again.
      ConsentPlatform::Preferences()->SetString(PurposeConsentsKey, purposes);
      {
        std::lock_guard lock(state.mutex);
        state.status = ConsentStatus::Obtained;
      }
      Journal::Append(Service, "ConsentFormDismissed", "", {{"purposeConsents", purposes}});
      Application::NotifyFocus(true);
      // This callback belongs to the form, but `done` is promised on the worker thread, hence the
      // job without delay.
      Worker().Post(0, [generation, done, answerCall] {
        if (State::Get().generation == generation) Answer(done, answerCall, std::nullopt);
      });
    });
    // Leaves before the focus notification below, so only a form that really opened takes the
    // focus away from the app.
    if (!opened) {
      Worker().Post(0, [done, answerCall] {
        Answer(done, answerCall, ConsentFormError{InvalidOperation, "A consent form is already being shown."});
      });
      return;
    }
    Journal::Append(Service, "ConsentFormShown", "", {{"form", kind == ConsentFormKind::Consent ? "Consent" : "PrivacyOptions"}});
    Application::NotifyFocus(false);
  });
}

// Connects the queue to the engine's frames. Resetting at both startup and shutdown keeps one
// engine run's status and pending answers out of the next.
class ConsentPlatformModule final : public EngineModule {
 public:
  ConsentPlatformModule() : EngineModule(72, PhasesOf<ConsentPlatformModule>()) { toMain_.WakeOnDelivery(*this); }
  void Startup() override { ConsentPlatform::Reset(); }
  void Shutdown() override { ConsentPlatform::Reset(); }
  void PlatformEvents() override {
    // Asleep while nothing waits for the main thread; a delivery wakes it.
    if (!toMain_.HasQueued()) return SleepIfIdle([this] { return !toMain_.HasQueued(); });
    toMain_.Drain();
  }

 private:
  // The initialiser binds this before the constructor body runs, which already uses it to set the
  // wake-up.
  MainThreadQueue& toMain_ = State::Get().toMain;  // looked up once, not behind a guard every frame
};
ConsentPlatformModule consentPlatformModule;

}  // namespace

// The parameters are copied into the job, as the caller's object may be gone when the latency is
// over. The generation is read now, not in the job: if it is 1 here and a Reset makes it 2
// meanwhile, the job ends without an answer.
void ConsentPlatform::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, DoneFn done) {
  nlohmann::json request = {{"tagForUnderAgeOfConsent", parameters.tagForUnderAgeOfConsent}};
  if (parameters.debugSettings) {
    request["debugGeography"] = static_cast<int>(parameters.debugSettings->geography);
    request["testDeviceHashedIds"] = parameters.debugSettings->testDeviceHashedIds;
  }
  Journal::Append(Service, "RequestConsentInfoUpdate", "", request);
  const std::uint64_t generation = State::Get().generation;
  Worker().Post(ServiceSettings::Value<double>("/consent/updateSeconds", 0.3),
                [parameters, generation, done = std::move(done)] {
    auto& state = State::Get();
    if (state.generation != generation) return;
    // A failure returns before anything is written, so the status and options of an earlier update
    // stay in force.
    if (auto error = NetworkFailure("Error making consent request", "/consent/updateError")) {
      Answer(done, "ConsentInfoUpdateFailed", error);
      return;
    }
    const bool area = InConsentArea(parameters);
    ConsentPlatform::Preferences()->SetInt(GdprAppliesKey, area ? 1 : 0);
    // Stays NotRequired outside the area and for tagged users inside it. For others inside, a
    // stored answer gives Obtained and none gives Required. Only the key's presence counts, so an
    // answer that refuses every purpose is Obtained too.
    ConsentStatus status = ConsentStatus::NotRequired;
    // Users below the age of consent are never asked; ads for them stay non-personalised.
    if (area && !parameters.tagForUnderAgeOfConsent)
      status = ConsentPlatform::Preferences()->HasKey(PurposeConsentsKey) ? ConsentStatus::Obtained : ConsentStatus::Required;
    // Depends on the area alone: a user tagged as under age inside it has status NotRequired but
    // options Required.
    const auto options = area ? PrivacyOptionsRequirementStatus::Required : PrivacyOptionsRequirementStatus::NotRequired;
    {
      // The lock ends with this block, before Answer. The callback may well call consentStatus(),
      // which takes the same non-recursive mutex and would otherwise deadlock.
      std::lock_guard lock(state.mutex);
      state.status = status;
      state.options = options;
    }
    Answer(done, "ConsentInfoUpdated", std::nullopt,
           {{"consentArea", area}, {"consentStatus", ToString(status)}, {"privacyOptions", ToString(options)}});
  });
}

// Obtained means that the person answered, not that they agreed; what they allowed is in the
// purposes text. Unknown and Required both give false.
bool ConsentPlatform::CanRequestAds() {
  const ConsentStatus status = consentStatus();
  return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

ConsentStatus ConsentPlatform::consentStatus() {
  auto& state = State::Get();
  std::lock_guard lock(state.mutex);
  return state.status;
}

PrivacyOptionsRequirementStatus ConsentPlatform::privacyOptionsRequirementStatus() {
  auto& state = State::Get();
  std::lock_guard lock(state.mutex);
  return state.options;
}

void ConsentPlatform::LoadAndShowConsentFormIfRequired(DoneFn done) {
  Journal::Append(Service, "LoadAndShowConsentFormIfRequired", "");
  const std::uint64_t generation = State::Get().generation;
  Worker().Post(ServiceSettings::Value<double>("/consent/formSeconds", 0.5), [generation, done = std::move(done)] {
    if (State::Get().generation != generation) return;
    // The status is read after the latency, so an update that finished in the meantime counts.
    // Unknown is treated like NotRequired: without a prior update the call succeeds and shows
    // nothing.
    if (consentStatus() != ConsentStatus::Required) {
      Answer(done, "ConsentFormNotRequired", std::nullopt, {{"consentStatus", ToString(consentStatus())}});
      return;
    }
    if (auto error = NetworkFailure("Failed to load the consent form", "/consent/formError")) {
      Answer(done, "ConsentFormFailed", error);
      return;
    }
    ShowForm(ConsentFormKind::Consent, generation, done, "ConsentFormAnswered");
  });
}

// Unlike the consent form, asking for this one when it is not required is an error. It tests the
// options and not the status, so it also opens after consent was obtained.
void ConsentPlatform::ShowPrivacyOptionsForm(DoneFn done) {
  Journal::Append(Service, "ShowPrivacyOptionsForm", "");
  const std::uint64_t generation = State::Get().generation;
  Worker().Post(ServiceSettings::Value<double>("/consent/formSeconds", 0.5), [generation, done = std::move(done)] {
    if (State::Get().generation != generation) return;
    if (privacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required) {
      Answer(done, "PrivacyOptionsFormFailed",
             ConsentFormError{InvalidOperation, "Privacy options form is not required for this user."});
      return;
    }
    if (auto error = NetworkFailure("Failed to load the privacy options form", "/consent/formError")) {
      Answer(done, "PrivacyOptionsFormFailed", error);
      return;
    }
    ShowForm(ConsentFormKind::PrivacyOptions, generation, done, "PrivacyOptionsFormAnswered");
  });
}

// Entries are not carried over: nullptr installs a new, empty in-memory store, even if one was in
// use before.
void ConsentPlatform::SetPreferences(std::shared_ptr<IConsentPreferences> preferences) {
  auto& state = State::Get();
  std::lock_guard lock(state.mutex);
  state.preferences = preferences ? std::move(preferences) : std::make_shared<MemoryPreferences>();
}

// Hands out shared ownership, so a caller's store stays alive if SetPreferences replaces it
// meanwhile, and the store's own calls run outside this mutex.
std::shared_ptr<IConsentPreferences> ConsentPlatform::Preferences() {
  auto& state = State::Get();
  std::lock_guard lock(state.mutex);
  return state.preferences;
}

std::string ConsentPlatform::DeviceHashedId() {
  const std::string configured = ServiceSettings::Value<std::string>("/consent/deviceId", "");
  if (!configured.empty()) return configured;
  const std::string seed = "tinyfixes-device:" + Application::persistentDataPath().string();
  // Two 16-digit hashes of the same text, the second with the halves of the first seed swapped,
  // give 32 digits. The id is stable as long as the data path is.
  return Hex64(Fnv1a(seed, 0xcbf29ce484222325ULL)) + Hex64(Fnv1a(seed, 0x84222325cbf29ce4ULL));
}

void ConsentPlatform::Reset() {
  auto& state = State::Get();
  // Raised before the queues are emptied, so that a job or form callback which outlives the
  // clearing finds a different number at its next check.
  ++state.generation;
  Worker().Clear();
  std::lock_guard lock(state.mutex);
  state.status = ConsentStatus::Unknown;
  state.options = PrivacyOptionsRequirementStatus::Unknown;
  state.toMain.Reset();
}

const char* ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  // Reached only by a value outside the enumerators. With no default case, compilers can warn when
  // a new enumerator is not handled above.
  return "Unknown";
}

const char* ToString(PrivacyOptionsRequirementStatus status) {
  switch (status) {
    case PrivacyOptionsRequirementStatus::Unknown: return "Unknown";
    case PrivacyOptionsRequirementStatus::NotRequired: return "NotRequired";
    case PrivacyOptionsRequirementStatus::Required: return "Required";
  }
  return "Unknown";
}

}  // namespace tf
