#pragma once
// AdmobConsentManagement: the consent flow on the consent platform. It asks for a consent
// update, shows the form when the platform wants one, reduces the TCF entries the platform left
// to the two stored flags and reports one outcome text:
//   "UpdateError : <message>", "CanRequestAds", "ShowError : <message>", "Obtained Successfully".
// While the form covers the app (the app lost focus after the form was asked for) game time and
// audio are frozen; they are restored on the main thread once the outcome has been delivered.

#include <atomic>
#include <mutex>
#include <vector>

#include "sdk/consent/consent_interfaces.h"

namespace Monetization {

class AdmobConsentManagement final : public IUserMessagingPlatformService {
 public:
  AdmobConsentManagement();
  ~AdmobConsentManagement() override;

  /// Starts the flow; a second call replaces the callback chain. Main thread.
  void Initialize(const ConsentConfiguration& settings, ConsentCallback onComplete) override;
  /// Opens the privacy options; on success the stored flags are refreshed first. Main thread.
  void ShowPrivacyOptionsForm(PrivacyOptionsCallback onComplete) override;
  /// True exactly when the platform reports the options as required. Any thread.
  bool PrivacyOptionsRequired() const override;

  /// Freezes the game when the app loses focus while the form is being requested. Main thread.
  void FreezeTimeScaleOnConsentShow(bool hasFocus);

  /// Reads "IABTCF_PurposeConsents" and "IABTCF_gdprApplies" and stores ConsentEuropeanArea and
  /// PersonalizedAds. Any thread.
  static void CheckPurposeConsent();
  /// Whether the purpose digits grant purposes 1, 2, 3, 4, 7, 9 and 10 (shorter than 10: false).
  static bool IsPersonalized(const std::string& purposeConsents);
  /// Equal length, then equal character by character.
  static bool CompareStringWithChars(const std::string& text, const std::vector<char>& chars);

  /// Whether the form has been asked for and the app has not lost focus since. Any thread.
  bool tryingToLoadAndShowConsent() const { return tryingToLoadAndShowConsent_; }

 private:
  void Complete(const std::string& outcome);

  // The settings given to Initialize (the object itself belongs to the resource cache).
  struct Settings {
    bool PauseTimeScale = true;
    bool MuteAudioListener = true;
    ConsentConfiguration::DebugGeography Geography = ConsentConfiguration::DebugGeography::Disabled;
    std::vector<std::string> DeviceIds;
  } consentSettings;
  std::mutex mutex_;
  std::vector<ConsentCallback> m_OnComplete;
  std::atomic<bool> tryingToLoadAndShowConsent_{false};
  float lastTimeScale = 1;
  int focusToken_ = 0;
};

}  // namespace Monetization
