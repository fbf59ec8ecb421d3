/*
 * Runs one consent request from Initialize to an outcome text that Complete hands to a chain of
 * callbacks. The chain starts as the caller's callback and the step that sets HasUserConsent, and
 * grows by a restore step when the app loses focus while the form is expected. Platform answers
 * and focus changes can arrive on different threads, so mutex_ guards the chain and the form flag
 * is atomic. CheckPurposeConsent turns the platform's entries into stored flags once a form or the
 * privacy options succeed; passing them on to the networks is left to the caller.
 */
#include "sdk/consent/admob_consent_management.h"

#include <fmt/format.h>

#include "platform/audio/audio_system.h"
#include "platform/engine/time.h"
#include "platform/services/consent_platform.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_links.h"
#include "sdk/core/monetization_preferences.h"
#include "sdk/core/monetization_runner.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization {
namespace {

std::string Text(float value) { return fmt::format("{}", value); }

// Disabled returns untouched defaults, with neither the age tag nor debug settings filled in. GDPR
// maps to EEA and the remaining value to Other, and only then do the device ids go along.
tf::ConsentRequestParameters RequestFor(ConsentConfiguration::DebugGeography geography,
                                        const std::vector<std::string>& deviceIds) {
  tf::ConsentRequestParameters parameters;
  if (geography == ConsentConfiguration::DebugGeography::Disabled) return parameters;
  parameters.tagForUnderAgeOfConsent = false;
  tf::ConsentDebugSettings debug;
  debug.geography = geography == ConsentConfiguration::DebugGeography::GDPR ? tf::ConsentDebugGeography::EEA
                                                                            : tf::ConsentDebugGeography::Other;
  debug.testDeviceHashedIds = deviceIds;
  parameters.debugSettings = debug;
  return parameters;
}

}  // namespace

AdmobConsentManagement::AdmobConsentManagement() = default;

AdmobConsentManagement::~AdmobConsentManagement() {
  if (focusToken_) MonetizationRunner::OnAppFocus.Unsubscribe(focusToken_);
}

void AdmobConsentManagement::Initialize(const ConsentConfiguration& settings, ConsentCallback onComplete) {
  // Copied because the pause and mute choices are read again on a later focus loss, when the
  // caller's object may be gone; ConsentLink, for one, can pass a local.
  consentSettings = {settings.PauseTimeScale, settings.MuteAudioListener, settings.Geography, settings.DeviceIds};
  {
    std::lock_guard lock(mutex_);
    m_OnComplete.clear();
    if (onComplete) m_OnComplete.push_back(std::move(onComplete));
    // Runs on every outcome, the two error texts included, and after the caller's callback, which
    // therefore still sees the previous HasUserConsent.
    m_OnComplete.push_back([](const std::string&) { MonetizationPreferences::HasUserConsent.Set(true); });
  }
  // Subscribed afresh each time: a new engine run starts the host's notification empty.
  MonetizationRunner::OnAppFocus.Unsubscribe(focusToken_);
  focusToken_ = MonetizationRunner::OnAppFocus.Subscribe([this](bool hasFocus) { FreezeTimeScaleOnConsentShow(hasFocus); });

  tf::ConsentPlatform::RequestConsentInfoUpdate(
      RequestFor(consentSettings.Geography, consentSettings.DeviceIds),
      [this](const std::optional<tf::ConsentFormError>& updateError) {
        if (updateError) {
          Complete("UpdateError : " + updateError->message);
          return;
        }
        // This exit skips CheckPurposeConsent, so ConsentEuropeanArea and PersonalizedAds keep the
        // values they already had.
        if (tf::ConsentPlatform::CanRequestAds()) {
          Complete("CanRequestAds");
          return;
        }
        Message::Log(Tag::Consent, "Trying to load and show consent form.");
        // Raised before the request, so a focus loss while the form is still loading already
        // counts.
        tryingToLoadAndShowConsent_ = true;
        tf::ConsentPlatform::LoadAndShowConsentFormIfRequired([this](const std::optional<tf::ConsentFormError>& showError) {
          if (showError) {
            Complete("ShowError : " + showError->message);
            return;
          }
          CheckPurposeConsent();
          Complete("Obtained Successfully");
        });
      });
}

void AdmobConsentManagement::Complete(const std::string& outcome) {
  // Whatever ended the flow, the form is not coming: a later focus loss (the player switching
  // apps) must not freeze the game with nothing left to unfreeze it.
  tryingToLoadAndShowConsent_ = false;
  std::vector<ConsentCallback> chain;
  {
    std::lock_guard lock(mutex_);
    // Copied so that the steps run with the mutex released; a step calling Initialize would
    // otherwise lock it again on the same thread. The list itself stays filled until the next
    // Initialize.
    chain = m_OnComplete;
  }
  for (const ConsentCallback& step : chain)
    if (step) step(outcome);
}

void AdmobConsentManagement::FreezeTimeScaleOnConsentShow(bool hasFocus) {
  if (!tryingToLoadAndShowConsent_ || hasFocus) return;
  // Cleared so that one form freezes the game once. From a time scale of 1 the first pass saves 1
  // and sets 0; a second pass would save 0, and its restore step, last in the chain, would leave
  // the game stopped.
  tryingToLoadAndShowConsent_ = false;
  lastTimeScale = tf::Time::timeScale();
  if (consentSettings.PauseTimeScale) tf::Time::SetTimeScale(0);
  tf::AudioListener::SetPause(consentSettings.MuteAudioListener);
  Message::Log(Tag::AppCycle, "TimeScale : 0");
  // The form covers the app; an app-open ad that finishes loading now must not show over it.
  MonetizationLinks::Ads().ShowAppOpenOnLoad(false);
  MonetizationLinks::Ads().ExtendAppOpenTime();

  // The restore step carries its own copy, so it does not read the member from another thread.
  const float saved = lastTimeScale;
  std::lock_guard lock(mutex_);
  // The outcome arrives on the platform's thread; time and audio belong to the main thread.
  m_OnComplete.push_back([saved](const std::string&) {
    ThreadDispatcher::Enqueue([saved] {
      tf::Time::SetTimeScale(saved);
      tf::AudioListener::SetPause(false);
      Message::Log(Tag::AppCycle, "TimeScale : " + Text(saved));
    });
  });
}

// The flags are refreshed before the callback runs, so a caller that applies the consent there
// reads the new decision. After an error they stay as they were.
void AdmobConsentManagement::ShowPrivacyOptionsForm(PrivacyOptionsCallback onComplete) {
  tf::ConsentPlatform::ShowPrivacyOptionsForm([onComplete = std::move(onComplete)](const std::optional<tf::ConsentFormError>& error) {
    if (error) {
      if (onComplete) onComplete(error->message);
      return;
    }
    CheckPurposeConsent();
    if (onComplete) onComplete(std::nullopt);
  });
}

bool AdmobConsentManagement::PrivacyOptionsRequired() const {
  return tf::ConsentPlatform::privacyOptionsRequirementStatus() == tf::PrivacyOptionsRequirementStatus::Required;
}

void AdmobConsentManagement::CheckPurposeConsent() {
  auto preferences = tf::ConsentPlatform::Preferences();
  const std::string purposes = preferences->GetString(tf::TcfPurposeConsentsKey);
  const std::string gdprText = preferences->GetString(tf::TcfGdprAppliesKey);
  int gdprApplies = 0;
  // std::stoi throws on text without a leading number and on values outside int; both count as 0,
  // like a missing entry. Only exactly 1 marks the European area.
  try {
    gdprApplies = gdprText.empty() ? 0 : std::stoi(gdprText);
  } catch (const std::exception&) {
    gdprApplies = 0;
  }
  Message::Log(Tag::Consent, fmt::format("PurposeConsents = {0}, gdprApplies = {1}", purposes, gdprApplies));
  MonetizationPreferences::ConsentEuropeanArea.Set(gdprApplies == 1);
  MonetizationPreferences::PersonalizedAds.Set(IsPersonalized(purposes));
}

// Purpose n sits at index n - 1, and the length check keeps index 9 within the text. "1111001011"
// gives seven ones and true, although purposes 5, 6 and 8 are 0; "1110001011" lacks purpose 4 and
// gives false.
bool AdmobConsentManagement::IsPersonalized(const std::string& purposeConsents) {
  if (purposeConsents.size() < 10) return false;
  // Purposes 1, 2, 3, 4, 7, 9 and 10 are what personalised advertising rests on.
  const std::vector<char> chosen{purposeConsents[0], purposeConsents[1], purposeConsents[2], purposeConsents[3],
                                 purposeConsents[6], purposeConsents[8], purposeConsents[9]};
  return CompareStringWithChars("1111111", chosen);
}

bool AdmobConsentManagement::CompareStringWithChars(const std::string& text, const std::vector<char>& chars) {
  if (text.size() != chars.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != chars[i]) return false;
  return true;
}

}  // namespace Monetization
