/*
 * Starts the MAX SDK: it keeps the caller's callback, subscribes to the initialised event and sets
 * the options before InitializeSdk, so that the event finds everything in place.
 */
#include "sdk/ads/applovin/ad_network_applovin.h"

#include "platform/device/system_info.h"
#include "platform/services/max_sdk.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_constants.h"
#include "sdk/core/monetization_links.h"

namespace Monetization {

void AdNetworkAppLovin::Initialize(const std::string&, std::function<void()> onInitialized) {
  // The same live switch the consent side reads, so MAX never starts where consent skips it.
  if (MonetizationLinks::Remote().DisableMaxOn2GBDevices() && tf::SystemInfo::systemMemorySize() <= 2048) {
    // The limit is inclusive: with the switch on, 2048 ends here and 2049 goes on; with it off,
    // memory is not looked at.
    Message::LogWarning(Tag::Applovin, "Failed to initialize MAX because 2GB devices are disabled via remote config!");
    return;
  }
  callback = std::move(onInitialized);
  Message::Log(Tag::Applovin, "Initializing...");
  if (AdsManager::TestAds)
    if (auto id = MonetizationConstants::GetAdvertisingID()) tf::MaxSdk::SetTestDeviceAdvertisingIdentifiers({*id});
  tf::MaxSdkCallbacks::OnSdkInitializedEvent.Add([this](tf::MaxSdkConfiguration) {
    if (callback) callback();
    Message::Log(Tag::Applovin, "Successfully Initialized");
  });
  // From here MAX raises events on its own threads, which is why the units' handlers lock and the
  // reward is queued to the main thread.
  tf::MaxSdk::SetInvokeEventsOnMainThread(false);
  tf::MaxSdk::SetVerboseLogging(MonetizationConstants::UseLogs());
  tf::MaxSdk::InitializeSdk();
}

}  // namespace Monetization
