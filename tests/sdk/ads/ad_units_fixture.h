#pragma once
// The ad units every ads test starts the networks with: one per format, named "<prefix>-<format>".

#include <string>
#include <vector>

#include "sdk/core/ad_network_info.h"

namespace Monetization::testing {

inline AdNetworkInfo TestAdUnits(const std::string& prefix, bool withMRec) {
  std::vector<AdUnitIdInfo> units{{AdFormat::Interstitial, prefix + "-inter"}, {AdFormat::Rewarded, prefix + "-rw"},
                                  {AdFormat::AppOpen, prefix + "-ao"}, {AdFormat::Banner, prefix + "-bn"}};
  if (withMRec) units.push_back({AdFormat::MRec, prefix + "-mrec"});
  return AdNetworkInfo("key", units);
}

}  // namespace Monetization::testing
