/*
 * Exercises a running sum of ad revenue that is kept as text in the stored settings and sent as
 * one event once it passes a threshold. Each impression adds to the sum; a send reports the total
 * to Firebase and AppMetrica and sets the stored sum back to "0". The remote values decide whether
 * the sum is kept and where the threshold lies, and the separate impression counters run from the
 * same ReportAdRevenue call.
 */
#include "sdk/analytics/firebase_taichi_campaign.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/storage/player_prefs.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/generic_event_manager.h"
#include "tests/sdk/analytics/analytics_fixture.h"

namespace Monetization::Runtime::Analytics {
namespace {

class FirebaseTaichiCampaignTest : public testing::AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    remote["Taichi_Enabled"] = "true";
    remote["AdCount"] = "1000";  // the game's counter stays quiet unless a test wants it
  }
  static AdRevenueInfo Impression(double revenue) {
    return AdRevenueInfo(AdFormat::Interstitial, "Admob", "Admob_Native", "unit", "EUR", revenue, "between_levels");
  }
  std::vector<tf::JournalEntry> Sent() { return Rows("FirebaseAnalytics", "LogEvent"); }
  FirebaseTaichiCampaign campaign;
};

TEST_F(FirebaseTaichiCampaignTest, DefaultThresholdIsTheWidenedFloatSoThreeTimesFiveCentsFallShort) {
  StartAnalytics();
  tf::Journal::Clear();
  // The three additions give 0.15000000000000002. That would pass a double 0.15, but 0.15f widened
  // to double is about 0.150000006, so nothing is sent until the fourth impression brings the sum
  // to 0.2.
  for (int i = 0; i < 3; ++i) campaign.ReportAdRevenue(Impression(0.05));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(tf::PlayerPrefs::GetString("revenue_add"), "0.15000000000000002");
  EXPECT_EQ(campaign.currentAccumulatedRevenue, 0.15000000000000002);

  campaign.ReportAdRevenue(Impression(0.05));
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "custom_ad_impression");
  EXPECT_EQ(sent[0].payload["parameters"],
            nlohmann::json::parse(R"([{"name":"value","value":0.2},{"name":"currency","value":"USD"}])"))
      << "always USD, whatever the impressions' currency";
  auto appMetrica = Rows("AppMetrica", "ReportEvent");
  ASSERT_EQ(appMetrica.size(), 1u);
  EXPECT_EQ(appMetrica[0].name, "Monetization");
  EXPECT_EQ(appMetrica[0].payload["parameters"], nlohmann::json::parse(R"({"custom_ad_impression":"0.2"})"));
  EXPECT_EQ(tf::PlayerPrefs::GetString("revenue_add"), "0");
}

TEST_F(FirebaseTaichiCampaignTest, StoredSumCarriesOverAndAnUnreadableOneCountsAsZero) {
  StartAnalytics();
  struct Case {
    const char* stored;
    double impression;
    const char* storedAfter;
    bool sends;
  };
  // The stored text is the starting point: 0.1 + 0.02 stays below the threshold and is written
  // back with its rounding error, while 0.1 + 0.06 passes it and leaves "0". An absent key starts
  // from zero as well.
  for (const Case& c : {Case{"0.1", 0.02, "0.12000000000000001", false}, Case{"abc", 0.02, "0.02", false},
                        Case{"0.1", 0.06, "0", true}, Case{nullptr, 0.9, "0", true}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    tf::Journal::Clear();
    if (c.stored) tf::PlayerPrefs::SetString("revenue_add", c.stored);
    else tf::PlayerPrefs::DeleteKey("revenue_add");
    campaign.ReportAdRevenue(Impression(c.impression));
    EXPECT_EQ(tf::PlayerPrefs::GetString("revenue_add"), c.storedAfter);
    EXPECT_EQ(Sent().size(), c.sends ? 1u : 0u);
  }
}

TEST_F(FirebaseTaichiCampaignTest, OffOrFirebaseNotReadyLeavesTheSumAloneButTheCountersStillRun) {
  tf::GameObject::Create("Counters")->AddComponent<GenericEventManager>();
  remote["AdCount"] = "3";
  tf::PlayerPrefs::SetString("revenue_add", "0.1");

  // Neither this impression nor the one sent while the campaign is off may touch the stored 0.1,
  // yet both count towards the AdCount threshold of 3.
  campaign.ReportAdRevenue(Impression(0.5));  // Firebase not ready yet
  StartAnalytics();
  remote["Taichi_Enabled"] = "false";
  campaign.ReportAdRevenue(Impression(0.5));
  EXPECT_EQ(tf::PlayerPrefs::GetString("revenue_add"), "0.1");
  EXPECT_EQ(tf::PlayerPrefs::GetInt("AdimpressionCount"), 2);
  EXPECT_TRUE(Sent().empty());

  remote["Taichi_Enabled"] = "true";
  remote["Taichi_MaxValue"] = "0.5";
  campaign.ReportAdRevenue(Impression(0.5));
  ASSERT_EQ(Sent().size(), 2u) << "the threshold event and the third counted impression";
  // The counters run before the campaign's own check, so AdCount comes first. The campaign then
  // reports 0.1 + 0.5 = 0.6, with nothing from the two skipped impressions.
  EXPECT_EQ(Sent()[0].name, "AdCount");
  EXPECT_EQ(Sent()[1].name, "custom_ad_impression");
  EXPECT_EQ(Sent()[1].payload["parameters"][0]["value"], 0.6);
}

}  // namespace
}  // namespace Monetization::Runtime::Analytics
