#pragma once
// What the ads tests share: the ad units every test starts the networks with (one per format,
// named "<prefix>-<format>"), and frames that tick the SDK host's per-frame services.

#include <cmath>
#include <string>
#include <vector>

#include "platform/services/ad_overlay_model.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/max_sdk.h"
#include "sdk/ads/ads_manager.h"
#include "sdk/core/ad_network_info.h"
#include "sdk/core/thread_dispatcher.h"
#include "tests/support/engine_fixture.h"

namespace Monetization::testing {

inline AdNetworkInfo TestAdUnits(const std::string& prefix, bool withMRec) {
  std::vector<AdUnitIdInfo> units{{AdFormat::Interstitial, prefix + "-inter"}, {AdFormat::Rewarded, prefix + "-rw"},
                                  {AdFormat::AppOpen, prefix + "-ao"}, {AdFormat::Banner, prefix + "-bn"}};
  if (withMRec) units.push_back({AdFormat::MRec, prefix + "-mrec"});
  return AdNetworkInfo("key", units);
}

class AdsTest : public tf::testing::EngineTest {
 protected:
  // Frames with the SDK host's per-frame services, as the host object ticks them.
  void Step(double seconds) {
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      ThreadDispatcher::GetTickable().Tick();
      DelayedActionManager::GetTickable().Tick();
    }
  }
  // A second run inside one test: the networks' stand-ins forget the old units' subscriptions.
  void Restart() {
    AdsManager::Reset();
    tf::MaxSdk::Reset();
    tf::AdmobMobileAds::Reset();
    tf::AdOverlays::Reset();
    ThreadDispatcher::Discard();
    DelayedActionManager::Discard();
  }
};

}  // namespace Monetization::testing
