/*
 * Adds up ad revenue in a stored text until it reaches a remote threshold, then reports the sum
 * and resets it. The counters are fed before any check, but revenue that arrives while Firebase is
 * not ready or the switch is off never enters the stored sum.
 */
#include "sdk/analytics/firebase_taichi_campaign.h"

#include "platform/engine/debug.h"
#include "platform/services/firebase_analytics_service.h"
#include "platform/storage/player_prefs.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/analytics_remote.h"
#include "sdk/analytics/analytics_text.h"
#include "sdk/analytics/firebase_analytics_network.h"
#include "sdk/analytics/generic_event_manager.h"

namespace Monetization::Runtime::Analytics {

void FirebaseTaichiCampaign::ReportAdRevenue(AdRevenueInfo info) {
  const double revenue = info.Revenue;
  if (GenericEventManager* counters = GenericEventManager::instance) counters->RevenueEvents(revenue);

  // Once true, the answer is kept and the manager is not asked again.
  if (!firebaseInitialized) firebaseInitialized = AnalyticsManager::IsNetworkInitialized<FirebaseAnalyticsNetwork>();
  if (!firebaseInitialized) return;
  if (!AnalyticsRemote::GetBool("Taichi_Enabled")) return;
  // The remote value is a 32-bit float; widening it is what makes the default 0.15000000596...
  const double threshold = static_cast<double>(AnalyticsRemote::GetFloat("Taichi_MaxValue"));

  tf::Debug::Log("RevenueAds:" + FormatNumber(revenue));
  // This read and the write at the end form one unlocked update, so overlapping calls could lose
  // an impression's revenue.
  custom_revenue = ParseOrZero(tf::PlayerPrefs::GetString(RevenueKey, "0"));
  currentAccumulatedRevenue = custom_revenue + revenue;
  const std::string sum = FormatNumber(currentAccumulatedRevenue);
  tf::Debug::Log("RevenueAds!:" + sum);
  tf::Debug::Log("RevenueAds!:" + sum + ":" + FormatNumber(threshold));

  // With a threshold of 0.15f, a stored 0.1 plus 0.05 gives 0.15000000000000002, just below the
  // widened 0.15000000596, so it is stored. A further 0.02 crosses it, and the whole sum is sent,
  // excess included.
  if (currentAccumulatedRevenue >= threshold) {
    tf::FirebaseAnalyticsService::LogEvent("custom_ad_impression",
                                           {{"value", currentAccumulatedRevenue}, {"currency", std::string("USD")}});
    AnalyticsManager::SendAppMetricaEvent("Monetization",
                                          std::vector<std::string>{"custom_ad_impression", FormatNumberAsDevice(currentAccumulatedRevenue)});
    tf::Debug::Log("RevenueAds!:" + sum + ":" + FormatNumber(threshold));
    tf::PlayerPrefs::SetString(RevenueKey, "0");
  } else {
    tf::PlayerPrefs::SetString(RevenueKey, sum);
  }
}

}  // namespace Monetization::Runtime::Analytics
