#pragma once
// Starts AdMob: explicit child and under-age tags, pause on background, callbacks off the main
// thread from here on.

#include "sdk/ads/ad_unit.h"

namespace Monetization {

class AdNetworkAdmob : public IAdNetworkService {
 public:
  /// `appID` is unused (the key travels in the app's build settings). Main thread.
  void Initialize(const std::string& appID, std::function<void()> onInitialized) override;

  std::function<void()> callback;
};

}  // namespace Monetization
