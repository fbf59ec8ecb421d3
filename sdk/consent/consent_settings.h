#pragma once
// What each network is told of the consent decision. AdMob is told on every ad request instead,
// through the "npa" extra of MonetizationConstants::CreateAdRequest.

#include <functional>
#include <string>

#include "sdk/consent/consent_interfaces.h"

namespace Monetization {

/// Firebase Analytics consent mode: ad storage, ad user data and ad personalisation.
class FirebaseConsentSettings final : public IConsentSettingsService {
 public:
  /// Skipped with a warning while Firebase is not ready. Main thread.
  void ApplySettings(const ConsentInfo& consentInfo) override;
};

/// AppLovin MAX: do-not-sell and has-user-consent.
class ApplovinConsentSettings final : public IConsentSettingsService {
 public:
  /// The two privacy calls of the MAX plug-in; replaceable for tests and for the plug-in's own.
  struct PrivacyCalls {
    std::function<void(bool)> SetDoNotSell;
    std::function<void(bool)> SetHasUserConsent;
  };
  /// Replaces the privacy calls; empty members restore the defaults. Main thread.
  static void SetPrivacyCalls(PrivacyCalls calls);
  /// Skipped silently on devices of at most 2048 MB while MAX is switched off there. Main thread.
  void ApplySettings(const ConsentInfo& consentInfo) override;
};

/// Adjust: a partner-sharing record for "google_dma".
class AdjustConsentSettings final : public IConsentSettingsService {
 public:
  void ApplySettings(const ConsentInfo& consentInfo) override;
};

}  // namespace Monetization
