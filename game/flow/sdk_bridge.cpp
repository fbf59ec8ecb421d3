/*
 * Forwards the game flow's ad, analytics, remote value and privacy calls through one replaceable
 * backend pointer. The static calls go through Get() to the backend that Use() set last, and the
 * base Backend's methods pass them on to the SDK. A derived backend can therefore note a call and
 * still let it through by calling the base method.
 */
#include "game/flow/sdk_bridge.h"

#include "sdk/ads/ads_manager.h"
#include "sdk/analytics/generic_event_manager.h"
#include "sdk/analytics/monetization_services_analytics.h"
#include "sdk/analytics/old_analytics_manager.h"
#include "sdk/consent/privacy_policy_panel.h"
#include "sdk/remote_config/monetization_services_remote.h"

namespace MS = Monetization::MonetizationServices;

namespace {
SdkBridge::Backend sdkBackend;
// Not null at any time: it starts at the default backend and Use() turns nullptr into that one, so
// Get() dereferences it unchecked.
SdkBridge::Backend* current = &sdkBackend;
}  // namespace

// The pointer is only borrowed, so a backend has to be replaced here before it is destroyed.
void SdkBridge::Use(Backend* backend) { current = backend ? backend : &sdkBackend; }
SdkBridge::Backend& SdkBridge::Get() { return *current; }

void SdkBridge::SendLevelEvent(const std::string& mode, int number, const std::string& action) {
  // Mode "Main", number 5 and action "Start_Auto" become {"Main", "Level_5", "Start_Auto"}.
  Get().SendAppMetricaEvent(AnalyticsType::GameData, {mode, "Level_" + std::to_string(number), action});
}

void SdkBridge::Backend::ShowBanner() { MS::Ads::ShowBanner(); }
void SdkBridge::Backend::ShowInterstitial(const std::string& placementName) { MS::Ads::ShowInterstitial(placementName); }
void SdkBridge::Backend::ShowRewarded(std::function<void()> onRewarded, const std::string& placementName) {
  MS::Ads::ShowRewarded(std::move(onRewarded), placementName);
}
void SdkBridge::Backend::ExtendInterstitialTime() { MS::Ads::ExtendInterstitialTime(); }
void SdkBridge::Backend::ExtendAppOpenTime() { MS::Ads::ExtendAppOpenTime(); }
void SdkBridge::Backend::SendAppMetricaEvent(AnalyticsType type, const std::vector<std::string>& parameters) {
  MS::Analytics::SendAppMetricaEvent(type, parameters);
}
// The facade has no progression entry point yet; the revenue counters' manager is called directly.
void SdkBridge::Backend::ReportProgression(int level) { OldAnalyticsManager::ReportAdditional_ProgressionData(level); }
std::string SdkBridge::Backend::RemoteString(const std::string& key) { return MS::Remote::GetRemoteValue<std::string>(key); }
int SdkBridge::Backend::SubscribeFetchComplete(std::function<void()> handler) {
  return MS::Remote::SubscribeFetchComplete(std::move(handler));
}
// The returned token is the SDK's own, the one UnsubscribePolicyAccepted passes back to it.
int SdkBridge::Backend::SubscribePolicyAccepted(std::function<void()> handler) {
  return MS::PrivacyPolicy::SubscribeOnAccept(std::move(handler));
}
void SdkBridge::Backend::UnsubscribePolicyAccepted(int token) { MS::PrivacyPolicy::UnsubscribeOnAccept(token); }
void SdkBridge::Backend::VisitPrivacyLink() { MS::PrivacyPolicy::VisitLink(); }
// No facade entry point for the session flag yet; the counters' manager holds it.
void SdkBridge::Backend::MarkNewSession() { Monetization::GenericEventManager::NewSession = true; }
