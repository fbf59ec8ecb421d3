#pragma once
// FirebaseTaichiCampaign: sums ad revenue across impressions and app starts (stored as
// "revenue_add") and, each time the sum reaches the remote threshold "Taichi_MaxValue", sends
// one "custom_ad_impression" with the sum and starts over. Switched by "Taichi_Enabled". Every
// impression also feeds the game's revenue counters first, whatever the switches say.

#include "sdk/analytics/analytics_interfaces.h"

namespace Monetization::Runtime::Analytics {

class FirebaseTaichiCampaign final : public IAnalyticsAdRevenueService {
 public:
  /// The stored, not yet reported sum: invariant-culture text, "0" when absent.
  static constexpr const char* RevenueKey = "revenue_add";

  /// Counts the impression as described above. Any thread, one impression at a time.
  void ReportAdRevenue(AdRevenueInfo adRevenueInfo) override;

  double custom_revenue = 0;
  double currentAccumulatedRevenue = 0;
  bool firebaseInitialized = false;
};

}  // namespace Monetization::Runtime::Analytics
