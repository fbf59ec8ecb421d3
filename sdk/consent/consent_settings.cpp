/*
 * Translates one ConsentInfo into the terms of each network. Firebase and MAX are given the
 * personalisation answer alone; the European-area flag goes only to Adjust. Firebase is skipped
 * until its analytics network is initialised, and MAX on small devices where configuration turns
 * it off. A skipped decision is not remembered here, so it takes a later ApplySettings to deliver
 * it.
 */
#include "sdk/consent/consent_settings.h"

#include <mutex>

#include "platform/device/system_info.h"
#include "platform/services/adjust_service.h"
#include "platform/services/firebase_analytics_service.h"
#include "platform/services/max_sdk.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/firebase_analytics_network.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_preferences.h"
#include "sdk/remote_config/remote_config_manager.h"

namespace Monetization {
namespace {

using Runtime::Analytics::AnalyticsManager;
using Runtime::Analytics::FirebaseAnalyticsNetwork;

const char* Bool(bool value) { return value ? "True" : "False"; }

ApplovinConsentSettings::PrivacyCalls DefaultPrivacyCalls() {
  return {[](bool value) { tf::MaxSdk::SetDoNotSell(value); }, [](bool value) { tf::MaxSdk::SetHasUserConsent(value); }};
}

// Keeps the replaceable calls together with the mutex that guards them: SetPrivacyCalls writes
// them and ApplySettings copies them out.
struct ApplovinState {
  std::mutex mutex;
  ApplovinConsentSettings::PrivacyCalls calls = DefaultPrivacyCalls();
  static ApplovinState& Get() {
    static ApplovinState state;
    return state;
  }
};

}  // namespace

void FirebaseConsentSettings::ApplySettings(const ConsentInfo& consentInfo) {
  if (!AnalyticsManager::IsNetworkInitialized<FirebaseAnalyticsNetwork>()) {
    Message::LogWarning(Tag::Firebase, "Failed to apply consent settings because analytics not initialized.");
    return;
  }
  // One status serves all three consent types, so without personalisation ad storage is denied
  // too, inside and outside the European area.
  const auto status = consentInfo.IsPersonalized ? tf::FirebaseConsentStatus::Granted : tf::FirebaseConsentStatus::Denied;
  tf::FirebaseAnalyticsService::SetConsent({{tf::FirebaseConsentType::AdStorage, status},
                                            {tf::FirebaseConsentType::AdUserData, status},
                                            {tf::FirebaseConsentType::AdPersonalization, status}});
  Message::Log(Tag::Firebase, std::string("Consent status is ") + (consentInfo.IsPersonalized ? "Granted" : "Denied"));
}

void ApplovinConsentSettings::SetPrivacyCalls(PrivacyCalls calls) {
  auto& state = ApplovinState::Get();
  std::lock_guard lock(state.mutex);
  const PrivacyCalls defaults = DefaultPrivacyCalls();
  // Each member is settled by itself, and an empty one goes back to the default rather than
  // keeping an earlier replacement. Passing only SetDoNotSell therefore also resets
  // SetHasUserConsent. Neither stored function is ever empty, which lets ApplySettings call both
  // without a check.
  state.calls.SetDoNotSell = calls.SetDoNotSell ? std::move(calls.SetDoNotSell) : defaults.SetDoNotSell;
  state.calls.SetHasUserConsent = calls.SetHasUserConsent ? std::move(calls.SetHasUserConsent) : defaults.SetHasUserConsent;
}

void ApplovinConsentSettings::ApplySettings(const ConsentInfo& consentInfo) {
  // Copied under the lock and called after it is released, so a replacement may itself call
  // SetPrivacyCalls without locking the mutex twice.
  PrivacyCalls calls;
  {
    auto& state = ApplovinState::Get();
    std::lock_guard lock(state.mutex);
    calls = state.calls;
  }
  // MAX is not started on small devices when remote configuration says so; it has nobody to tell.
  if (Runtime::RemoteConfig::RemoteConfigManager::Configuration().DisableMaxOn2GBDevices &&
      tf::SystemInfo::systemMemorySize() <= 2048)
    return;
  // The two MAX values are opposites: a personalised decision sends do-not-sell false and
  // has-user-consent true, a refused one sends true and false.
  const bool doNotSell = !consentInfo.IsPersonalized;
  calls.SetDoNotSell(doNotSell);
  calls.SetHasUserConsent(consentInfo.IsPersonalized);
  Message::Log(Tag::Applovin, std::string("DoNotSell : ") + Bool(doNotSell));
  Message::Log(Tag::Applovin, std::string("HasUserConsent : ") + Bool(consentInfo.IsPersonalized));
}

void AdjustConsentSettings::ApplySettings(const ConsentInfo& consentInfo) {
  tf::AdjustThirdPartySharing sharing;  // the overall switch stays as it is
  // The options travel as text. A European user who refused personalisation gives "eea" = "1",
  // "ad_personalization" = "0" and "ad_user_data" = "0". Nothing is skipped here, so each call
  // sends a record.
  const std::string personalized = consentInfo.IsPersonalized ? "1" : "0";
  sharing.granularOptions = {{"google_dma", "eea", consentInfo.IsEuropeArea ? "1" : "0"},
                             {"google_dma", "ad_personalization", personalized},
                             {"google_dma", "ad_user_data", personalized}};
  tf::AdjustService::TrackThirdPartySharing(sharing);
  Message::Log(Tag::Adjust, "Consent Applied");
}

}  // namespace Monetization
