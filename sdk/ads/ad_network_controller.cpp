/*
 * Carries a network from start-up to usable units: the completion callback queues OnCompelete for
 * the main thread, which gives the units their ids under AdsLock() and then marks the controller
 * initialized. Banner changes are passed on to AdsManager.
 */
#include "platform/engine/debug.h"
#include "sdk/ads/ad_unit.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/core/thread_dispatcher.h"
#include "sdk/core/type_name.h"

namespace Monetization {

std::recursive_mutex& AdsLock() {
  static std::recursive_mutex lock;
  return lock;
}

AdNetworkController::AdNetworkController(std::vector<std::unique_ptr<AdUnit>> units,
                                         std::unique_ptr<IAdNetworkService> network, AdNetworkInfo info)
    : adUnits(std::move(units)), adUnitInfo(std::move(info)), adNetwork(std::move(network)) {}

void AdNetworkController::Initialize() {
  // The callback keeps `this`, so the controller must outlive the network's start-up.
  adNetwork->Initialize(adUnitInfo.AppKey, [this] { InvokeCompletionOnMainThread(); });
}

// Network start-ups complete on the network's thread; units get their ids on the main thread.
void AdNetworkController::InvokeCompletionOnMainThread() {
  ThreadDispatcher::Enqueue([this] { OnCompelete(); });
}

void AdNetworkController::OnCompelete() {
  std::lock_guard lock(AdsLock());
  for (auto& unit : adUnits) {
    auto info = adUnitInfo.TryGetAdUnitInfo(unit->AdType());
    // A format with no entry, or with an empty id, is skipped, and its unit's Initialize is not
    // called.
    if (info && !info->AdUnitId.empty()) unit->Initialize(info->AdUnitId);
  }
  isInitialized = true;
  AdsManager::BannerShowingMayHaveChanged();  // its banner counts from now on
}

void BannerAdUnit::SetBannerActive(bool active) {
  _isBannerActive = active;
  AdsManager::BannerShowingMayHaveChanged();
}

void AdNetworkController::WarnMissing(const char* typeName) {
  tf::Debug::LogWarning("No ad found for type : " + ReadableTypeName(typeName));
}

}  // namespace Monetization
