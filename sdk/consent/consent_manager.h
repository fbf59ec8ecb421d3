#pragma once
// ConsentManager: the consent platform's flow (UMP) and the networks the decision goes to, in
// their fixed order: Firebase, AppLovin MAX, Adjust. It is installed as the SDK core's consent
// link, and it keeps the consent platform's TCF entries in the app's stored settings.

#include <memory>
#include <vector>

#include "sdk/consent/consent_interfaces.h"

namespace Monetization {

class ConsentManager {
 public:
  /// The flow; an AdmobConsentManagement made on first use. Main thread.
  static IUserMessagingPlatformService& UMP();
  /// Replaces the flow (tests); nullptr makes a fresh AdmobConsentManagement. Main thread.
  static void SetUMP(std::shared_ptr<IUserMessagingPlatformService> ump);
  /// Firebase, AppLovin MAX, Adjust. Main thread.
  static const std::vector<std::shared_ptr<IConsentSettingsService>>& ConsentServices();
  /// Queues ApplyStoredConsent on the main-thread dispatcher. Any thread.
  static void UpdateConsentOnMainThread();
  /// Tells every network the stored ConsentEuropeanArea and PersonalizedAds, in order. Main thread.
  static void ApplyStoredConsent();
};

}  // namespace Monetization
