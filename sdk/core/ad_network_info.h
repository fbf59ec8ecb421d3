#pragma once
// Shared ad types: the ad formats, one network's key with its ad-unit ids, and an AdMob ad
// request with its extras.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Monetization {

enum class AdFormat { Interstitial = 0, Rewarded = 1, AppOpen = 2, Banner = 3, MRec = 4, CollapsibleBanner = 5 };

struct AdUnitIdInfo {
  AdFormat AdType = AdFormat::Interstitial;
  std::string AdUnitId;
};

class AdNetworkInfo {
 public:
  AdNetworkInfo() = default;
  AdNetworkInfo(std::string appKey, std::vector<AdUnitIdInfo> adUnitsInfo)
      : AppKey(std::move(appKey)), AdUnitsInfo(std::move(adUnitsInfo)) {}
  /// The first entry of format `type`, or none.
  std::optional<AdUnitIdInfo> TryGetAdUnitInfo(AdFormat type) const {
    for (const AdUnitIdInfo& info : AdUnitsInfo)
      if (info.AdType == type) return info;
    return std::nullopt;
  }
  const std::vector<AdUnitIdInfo>& Units() const { return AdUnitsInfo; }

  std::string AppKey;

 private:
  std::vector<AdUnitIdInfo> AdUnitsInfo;
};

/// An AdMob ad request: key/value extras in the order they were added.
struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
  /// The value of `key`, or none.
  std::optional<std::string> Extra(const std::string& key) const {
    for (const auto& [k, v] : extras)
      if (k == key) return v;
    return std::nullopt;
  }
};

}  // namespace Monetization
