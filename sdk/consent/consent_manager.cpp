/*
 * Joins the consent flow to the SDK core, to the stored settings and to the networks. A static
 * initialiser installs the link and the preference store; the core then starts the flow through
 * ConsentLink, and the platform's entries land in PlayerPrefs, where CheckPurposeConsent reads
 * them. The decision reaches the networks in a separate step: UpdateConsentOnMainThread queues
 * ApplyStoredConsent, which reads the two stored flags and calls each service in turn.
 */
#include "sdk/consent/consent_manager.h"

#include "platform/engine/type_registry.h"
#include "platform/services/consent_platform.h"
#include "platform/storage/player_prefs.h"
#include "sdk/consent/admob_consent_management.h"
#include "sdk/consent/consent_settings.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/monetization_preferences.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization {
namespace {

// Handed out by reference so that UMP and SetUMP work on the same slot. As a local static it is
// built on first use, whatever the order of static initialisation.
std::shared_ptr<IUserMessagingPlatformService>& Ump() {
  static std::shared_ptr<IUserMessagingPlatformService> ump;
  return ump;
}

// On the phone the platform writes the app's default preferences, which are the stored settings
// the game reads; here the same store is handed to the stand-in.
class StoredSettingsPreferences final : public tf::IConsentPreferences {
 public:
  void SetInt(const std::string& key, int value) override { tf::PlayerPrefs::SetInt(key, value); }
  void SetString(const std::string& key, const std::string& value) override { tf::PlayerPrefs::SetString(key, value); }
  std::string GetString(const std::string& key) override {
    // The integer entry is read through the same text accessor as the platform offers it.
    if (!tf::PlayerPrefs::HasKey(key)) return {};
    // The control character marks "no text under this key", as TCF entries are printable. When it
    // comes back, the integer is converted instead: a stored 1 is returned as "1", the form
    // CheckPurposeConsent parses.
    const std::string text = tf::PlayerPrefs::GetString(key, "\x01");
    return text == "\x01" ? std::to_string(tf::PlayerPrefs::GetInt(key)) : text;
  }
  bool HasKey(const std::string& key) override { return tf::PlayerPrefs::HasKey(key); }
};

class ConsentLink final : public IConsentLink {
 public:
  void Initialize(tf::ScriptableObject& configuration, std::function<void(const std::string&)> onComplete) override {
    auto* settings = dynamic_cast<ConsentConfiguration*>(&configuration);
    if (!settings) {
      // A configuration of another type is a build defect; the defaults still gather consent.
      ConsentConfiguration defaults;
      // The defaults die when this method returns, so a flow must copy what it needs during
      // Initialize, as AdmobConsentManagement does.
      ConsentManager::UMP().Initialize(defaults, std::move(onComplete));
      return;
    }
    ConsentManager::UMP().Initialize(*settings, std::move(onComplete));
  }
  void UpdateConsentOnMainThread() override { ConsentManager::UpdateConsentOnMainThread(); }
};

// The variable exists for its initialiser, which does the installing during static initialisation,
// without a call from start-up code.
const bool installed = [] {
  MonetizationLinks::SetConsent(std::make_shared<ConsentLink>());
  tf::ConsentPlatform::SetPreferences(std::make_shared<StoredSettingsPreferences>());
  return true;
}();

}  // namespace

TF_REGISTER_ENUM(ConsentConfiguration::DebugGeography, {"Disabled", ConsentConfiguration::DebugGeography::Disabled},
                 {"GDPR", ConsentConfiguration::DebugGeography::GDPR},
                 {"Other", ConsentConfiguration::DebugGeography::Other});

TF_REGISTER(ConsentConfiguration) {
  type.Base<tf::ScriptableObject>()
      .Field("PauseTimeScale", &ConsentConfiguration::PauseTimeScale)
      .Field("MuteAudioListener", &ConsentConfiguration::MuteAudioListener)
      .Field("Geography", &ConsentConfiguration::Geography)
      .Field("DeviceIds", &ConsentConfiguration::DeviceIds);
}

// The reference points into the shared slot. Fetch it anew after SetUMP, which can destroy the
// flow it replaces.
IUserMessagingPlatformService& ConsentManager::UMP() {
  auto& ump = Ump();
  if (!ump) ump = std::make_shared<AdmobConsentManagement>();
  return *ump;
}

void ConsentManager::SetUMP(std::shared_ptr<IUserMessagingPlatformService> ump) { Ump() = std::move(ump); }

const std::vector<std::shared_ptr<IConsentSettingsService>>& ConsentManager::ConsentServices() {
  static const std::vector<std::shared_ptr<IConsentSettingsService>> services{
      std::make_shared<FirebaseConsentSettings>(), std::make_shared<ApplovinConsentSettings>(),
      std::make_shared<AdjustConsentSettings>()};
  return services;
}

// The flags are read when the queued call runs, not when it is queued, so a change made in between
// is already included.
void ConsentManager::UpdateConsentOnMainThread() { ThreadDispatcher::Enqueue(&ConsentManager::ApplyStoredConsent); }

void ConsentManager::ApplyStoredConsent() {
  // Built once before the loop, so all services hear the same decision even if a flag changes
  // while they are being told.
  const ConsentInfo info(MonetizationPreferences::ConsentEuropeanArea.Get(), MonetizationPreferences::PersonalizedAds.Get());
  for (const auto& service : ConsentServices()) service->ApplySettings(info);
}

}  // namespace Monetization
