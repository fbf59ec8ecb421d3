/*
 * Applies the AdMob settings, then starts the SDK and passes its completion on to the caller.
 */
#include "sdk/ads/admob/ad_network_admob.h"

#include "platform/services/admob_sdk.h"
#include "sdk/core/message.h"

namespace Monetization {

void AdNetworkAdmob::Initialize(const std::string&, std::function<void()> onInitialized) {
  // Kept in a member because the SDK's callback reads it through `this`; the service must
  // therefore outlive the start-up.
  callback = std::move(onInitialized);
  tf::AdmobRequestConfiguration configuration;
  configuration.tagForChildDirectedTreatment = tf::AdmobTag::False;
  configuration.tagForUnderAgeOfConsent = tf::AdmobTag::False;
  tf::AdmobMobileAds::SetRequestConfiguration(configuration);
  tf::AdmobMobileAds::SetiOSAppPauseOnBackground(true);
  // Ad events may then arrive off the main thread.
  tf::AdmobMobileAds::RaiseAdEventsOnMainThread(false);
  tf::AdmobMobileAds::Initialize([this](const tf::AdmobInitStatus&) {
    Message::Log(Tag::Admob, "Successfully initialized");
    if (callback) callback();
  });
  Message::Log(Tag::Admob, "Initializing...");
}

}  // namespace Monetization
