#include "sdk/ads/rewarded_ad_adapter.h"

#include "platform/engine/object.h"
#include "platform/engine/type_registry.h"
#include "sdk/ads/ads_manager.h"

namespace Monetization {

void RewardedAdAdapter::CallRewardedAd() {
  // The reward may arrive after this object is gone; the handle reads null then.
  tf::Ref<RewardedAdAdapter> self(this);
  MonetizationServices::Ads::ShowRewarded(
      [self] {
        if (auto* adapter = self.get()) adapter->OnRewardComplete.Invoke();
      },
      PlacementName);
}

TF_REGISTER(RewardedAdAdapter) {
  type.Base<tf::Behaviour>()
      .Field("PlacementName", &RewardedAdAdapter::PlacementName)
      .Field("OnRewardComplete", &RewardedAdAdapter::OnRewardComplete)
      .Operation("CallRewardedAd", &RewardedAdAdapter::CallRewardedAd);
}

}  // namespace Monetization
