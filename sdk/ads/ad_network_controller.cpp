#include <cxxabi.h>

#include <cstdlib>

#include "platform/engine/debug.h"
#include "sdk/ads/ad_unit.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization {

std::recursive_mutex& AdsLock() {
  static std::recursive_mutex lock;
  return lock;
}

AdNetworkController::AdNetworkController(std::vector<std::unique_ptr<AdUnit>> units,
                                         std::unique_ptr<IAdNetworkService> network, AdNetworkInfo info)
    : adUnits(std::move(units)), adUnitInfo(std::move(info)), adNetwork(std::move(network)) {}

void AdNetworkController::Initialize() {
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
    if (info && !info->AdUnitId.empty()) unit->Initialize(info->AdUnitId);
  }
  isInitialized = true;
}

void AdNetworkController::WarnMissing(const char* typeName) {
  int status = 0;
  char* readable = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
  tf::Debug::LogWarning(std::string("No ad found for type : ") + (status == 0 && readable ? readable : typeName));
  std::free(readable);
}

}  // namespace Monetization
