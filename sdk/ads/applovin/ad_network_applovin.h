#pragma once
// Starts AppLovin MAX unless remote configuration disables it on devices with 2 GB or less;
// callbacks arrive off the main thread from here on.

#include "sdk/ads/ad_unit.h"

namespace Monetization {

class AdNetworkAppLovin : public IAdNetworkService {
 public:
  /// `appID` is unused. Main thread. With the memory gate closed `onInitialized` never runs.
  void Initialize(const std::string& appID, std::function<void()> onInitialized) override;

  std::function<void()> callback;
};

}  // namespace Monetization
