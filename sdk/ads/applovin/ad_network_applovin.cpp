#include "sdk/ads/applovin/ad_network_applovin.h"

#include <nlohmann/json.hpp>

#include "platform/device/system_info.h"
#include "platform/services/max_sdk.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/core/message.h"
#include "sdk/core/monetization_constants.h"
#include "sdk/core/monetization_links.h"

namespace Monetization {

bool AdNetworkAppLovin::DisableMaxOn2GBDevices() {
  // Same rule as the live configuration the consent side reads: the shipped default is on, and
  // only a boolean member turns it off. Anything else must not start MAX where consent skips it.
  auto policy = nlohmann::json::parse(MonetizationLinks::Remote().GetString("AdsSettings"), nullptr, false);
  if (!policy.is_object() || !policy.contains("DisableMaxOn2GBDevices")) return true;
  const auto& value = policy["DisableMaxOn2GBDevices"];
  return !value.is_boolean() || value.get<bool>();
}

void AdNetworkAppLovin::Initialize(const std::string&, std::function<void()> onInitialized) {
  if (DisableMaxOn2GBDevices() && tf::SystemInfo::systemMemorySize() <= 2048) {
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
  tf::MaxSdk::SetInvokeEventsOnMainThread(false);
  tf::MaxSdk::SetVerboseLogging(MonetizationConstants::UseLogs());
  tf::MaxSdk::InitializeSdk();
}

}  // namespace Monetization
