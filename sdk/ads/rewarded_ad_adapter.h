#pragma once
// Lets a UI button ask for a rewarded video for an authored placement and fire an authored
// notification when the reward is earned.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/wired_event.h"

namespace Monetization {

class RewardedAdAdapter : public tf::Behaviour {
 public:
  std::string PlacementName;
  tf::WiredEvent OnRewardComplete;

  /// Requests the video; OnRewardComplete fires (main thread) only if it is watched. Main thread.
  void CallRewardedAd();
};

}  // namespace Monetization
