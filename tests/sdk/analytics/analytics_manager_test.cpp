/*
 * Checks how analytics calls fan out to Firebase, AppMetrica and Adjust, by comparing journal rows
 * and their payloads. Remote values and service overrides are set before the manager starts, and
 * the journal is usually cleared after that so that only the calls under test remain. Firebase
 * becomes ready late, through an answer that must be dispatched on the main thread, whereas Adjust
 * is ready at once. The tests cover calls made too early, readiness, event and revenue routing,
 * the hooks used by the ad units and the forwarding of attribution.
 */
#include "sdk/analytics/analytics_manager.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"
#include "sdk/analytics/adjust_analytics_network.h"
#include "sdk/analytics/firebase_analytics_network.h"
#include "sdk/analytics/generic_event_manager.h"
#include "sdk/analytics/monetization_services_analytics.h"
#include "tests/sdk/analytics/analytics_fixture.h"

namespace Monetization::Runtime::Analytics {
namespace {

using Strings = std::vector<std::string>;

class AnalyticsManagerTest : public testing::AnalyticsTest {
 protected:
  // Only the revenue varies; the other fields come back word for word in the payload checks.
  static AdRevenueInfo Banner(double revenue) {
    return AdRevenueInfo(AdFormat::Banner, "AppLovin", "NetA", "unit-7", "USD", revenue, "adaptive");
  }
};

// The campaign is enabled and a counter component exists, so a report that slipped through could
// leave traces. The empty journal and the two missing preference keys show that nothing was sent
// or stored.
TEST_F(AnalyticsManagerTest, BeforeInitializeEverythingIsDroppedAndNothingIsCounted) {
  remote["Taichi_Enabled"] = "true";
  tf::GameObject* host = tf::GameObject::Create("Counters");
  host->AddComponent<GenericEventManager>();
  AnalyticsManager::ReportAdRevenue(Banner(0.5));
  AnalyticsManager::SendEvent("level_start");
  AnalyticsManager::SendEvent("level_start", AnalyticsParameters{{"n", 1}});
  AnalyticsManager::SendAppMetricaEvent("GameData", Strings{"Main", "Level_1", "Start"});
  MonetizationServices::Analytics::SendAppMetricaEvent(AnalyticsType::Extras, {"k", "v"});
  EXPECT_FALSE(AnalyticsManager::IsNetworkInitialized<FirebaseAnalyticsNetwork>());
  FirebaseAnalyticsNetwork* firebase = nullptr;
  EXPECT_FALSE(AnalyticsManager::GetAnalyticsService(firebase));
  EXPECT_EQ(firebase, nullptr);
  // Gives anything that was queued a chance to run, so delayed delivery would be caught as well as
  // immediate delivery.
  Settle();
  EXPECT_EQ(Trace(), Strings{});
  EXPECT_FALSE(tf::PlayerPrefs::HasKey("revenue_add"));
  EXPECT_FALSE(tf::PlayerPrefs::HasKey("AdimpressionCount"));
}

// Separates three moments: initialised, answer arrived, answer dispatched. Only the last makes
// Firebase ready.
TEST_F(AnalyticsManagerTest, FirebaseIsReadyOnlyOnceItsAnswerReachedTheMainThread) {
  AnalyticsManager::Initialize();
  EXPECT_TRUE(AnalyticsManager::Initialized());
  EXPECT_FALSE(AnalyticsManager::IsNetworkInitialized<FirebaseAnalyticsNetwork>());
  EXPECT_TRUE(AnalyticsManager::IsNetworkInitialized<AdjustAnalyticsNetwork>()) << "Adjust is ready at once";
  // Runs frames without ticking the dispatcher, so the answer stays queued.
  RunFor(1.0);
  EXPECT_FALSE(AnalyticsManager::IsNetworkInitialized<FirebaseAnalyticsNetwork>()) << "answer not dispatched yet";
  Settle(0);
  EXPECT_TRUE(AnalyticsManager::IsNetworkInitialized<FirebaseAnalyticsNetwork>());
  EXPECT_EQ(Rows("Test", "StartRemoteConfig").size(), 1u) << "remote configuration starts with Firebase";
  EXPECT_EQ(Rows("FirebaseAnalytics", "SetAnalyticsCollectionEnabled").size(), 1u);
}

TEST_F(AnalyticsManagerTest, UnavailableFirebaseStaysUnreadyAndStartsNoRemoteFetch) {
  // Must be set before the start, because the dependency check begins with initialisation.
  tf::ServiceSettings::Override("/analytics/firebase/dependencyStatus", "UnavailableUpdaterequired");
  StartAnalytics();
  Settle(5.0);
  EXPECT_FALSE(AnalyticsManager::IsNetworkInitialized<FirebaseAnalyticsNetwork>());
  EXPECT_TRUE(Rows("Test").empty());
  // One network being unavailable must not hold back the others: Firebase logs nothing, while
  // Adjust and AppMetrica each get their record.
  AnalyticsManager::ReportAdRevenue(Banner(0.01));
  EXPECT_TRUE(Rows("FirebaseAnalytics", "LogEvent").empty());
  EXPECT_EQ(Rows("Adjust", "TrackAdRevenue").size(), 1u);
  EXPECT_EQ(Rows("AppMetrica", "ReportAdRevenue").size(), 1u);
}

TEST_F(AnalyticsManagerTest, EventsGoToAppMetricaFirstThenFirebase) {
  StartAnalytics();
  tf::Journal::Clear();
  AnalyticsManager::SendEvent("menu_open", std::nullopt);
  // Mixes a number, a boolean and a null because the services encode them differently. AppMetrica
  // keeps the JSON types, while Firebase receives text: "3", "True" and an empty string.
  AnalyticsManager::SendEvent("hint", AnalyticsParameters{{"level", 3}, {"free", true}, {"note", std::monostate{}}});
  EXPECT_EQ(Trace(), (Strings{"AppMetrica.ReportEvent:menu_open", "FirebaseAnalytics.LogEvent:menu_open",
                              "AppMetrica.ReportEvent:hint", "FirebaseAnalytics.LogEvent:hint"}));
  auto appMetrica = Rows("AppMetrica", "ReportEvent");
  EXPECT_EQ(appMetrica[0].payload["parameters"], nlohmann::json::object());
  // Compared as raw text, since comparing parsed objects would not reveal a changed key order.
  EXPECT_EQ(appMetrica[1].payload["json"], R"({"level":3,"free":true,"note":null})") << "in the given order";
  auto firebase = Rows("FirebaseAnalytics", "LogEvent");
  EXPECT_EQ(firebase[1].payload["parameters"],
            nlohmann::json::parse(R"([{"name":"level","value":"3"},{"name":"free","value":"True"},
                                      {"name":"note","value":""}])"));
}

TEST_F(AnalyticsManagerTest, AppMetricaEventsReachOnlyAppMetrica) {
  StartAnalytics();
  tf::Journal::Clear();
  // The list is a path whose last element becomes the value, so three strings give two nested
  // objects. The call below passes finished JSON, which must arrive with the same structure.
  MonetizationServices::Analytics::SendAppMetricaEvent(AnalyticsType::GameData, {"Main", "Level_4", "Complete"});
  MonetizationServices::Analytics::SendAppMetricaEvent("Monetization", R"({"RemoteSettings":{"a":1}})");
  EXPECT_EQ(Trace(), (Strings{"AppMetrica.ReportEvent:GameData", "AppMetrica.ReportEvent:Monetization"}));
  auto rows = Rows("AppMetrica", "ReportEvent");
  EXPECT_EQ(rows[0].payload["parameters"], nlohmann::json::parse(R"({"Main":{"Level_4":"Complete"}})"));
  EXPECT_EQ(rows[1].payload["parameters"], nlohmann::json::parse(R"({"RemoteSettings":{"a":1}})"));
}

// Fixes the complete order for one impression: the three Firebase events, the campaign's event,
// the AppMetrica event, then the Adjust and AppMetrica revenue records.
TEST_F(AnalyticsManagerTest, RevenueFansOutInOrderWithTheSameSevenFirebaseParameters) {
  remote["AdCount"] = "5";  // keep the game's counter quiet: this is about the networks
  remote["Taichi_Enabled"] = "true";
  remote["Taichi_MaxValue"] = "0";  // the threshold campaign reports this very impression
  StartAnalytics();
  tf::Journal::Clear();
  AnalyticsManager::ReportAdRevenue(Banner(0.0004));
  EXPECT_EQ(Trace(), (Strings{"FirebaseAnalytics.LogEvent:ad_impression", "FirebaseAnalytics.LogEvent:ad_impression_D0",
                              "FirebaseAnalytics.LogEvent:ad_impression_D7",
                              "FirebaseAnalytics.LogEvent:custom_ad_impression", "AppMetrica.ReportEvent:Monetization",
                              "Adjust.TrackAdRevenue:applovin_max_sdk", "AppMetrica.ReportAdRevenue:NetA"}));
  auto firebase = Rows("FirebaseAnalytics", "LogEvent");
  firebase.resize(3);  // the network's own three events; the campaign's has its two parameters
  // Here the revenue stays a JSON number, unlike the parameters of general events, which reach
  // Firebase as text. All three events must carry the same list in the same order.
  const auto expected = nlohmann::json::parse(R"([
      {"name":"ad_platform","value":"AppLovin"}, {"name":"ad_source","value":"NetA"},
      {"name":"ad_unit_name","value":"unit-7"}, {"name":"ad_format","value":"Banner"},
      {"name":"value","value":0.0004}, {"name":"currency","value":"USD"},
      {"name":"ad_placement","value":"adaptive"}])");
  for (const auto& row : firebase) EXPECT_EQ(row.payload["parameters"], expected) << row.name;
  auto adjust = Rows("Adjust", "TrackAdRevenue")[0].payload;
  // The leading space belongs to the expected value, which joins the format and the unit name with
  // an underscore.
  EXPECT_EQ(adjust["adRevenueUnit"], " Banner_unit-7");
  EXPECT_EQ(adjust["adRevenueNetwork"], "NetA");
  EXPECT_EQ(adjust["adRevenuePlacement"], "adaptive");
  auto appMetrica = Rows("AppMetrica", "ReportAdRevenue")[0].payload;
  EXPECT_EQ(appMetrica["adType"], "Banner");
  EXPECT_EQ(appMetrica["payload"], nlohmann::json::parse(R"({"5.1.0-beta3":"AppLovin"})"));
}

TEST_F(AnalyticsManagerTest, FormatsAndPlatformsMapToEachServicesOwnKinds) {
  // The six reports below stay far under this count, so the game's own counter adds no events.
  remote["AdCount"] = "1000";
  StartAnalytics();
  struct Case {
    AdFormat format;
    const char* platform;
    const char* appMetricaType;
    const char* adjustSource;  // empty: Adjust refuses a record without source
  };
  // The less obvious rows are app-open, which AppMetrica files under Other, and the collapsible
  // banner, which counts as a plain Banner. An unknown platform still reaches AppMetrica but has
  // no Adjust source.
  for (const Case& c : {Case{AdFormat::Interstitial, "Admob", "Interstitial", "admob_sdk"},
                        Case{AdFormat::Rewarded, "AppLovin", "Rewarded", "applovin_max_sdk"},
                        Case{AdFormat::AppOpen, "Admob", "Other", "admob_sdk"},
                        Case{AdFormat::MRec, "AppLovin", "Mrec", "applovin_max_sdk"},
                        Case{AdFormat::CollapsibleBanner, "Admob", "Banner", "admob_sdk"},
                        Case{AdFormat::Banner, "Elsewhere", "Banner", ""}}) {
    SCOPED_TRACE(AdFormatName(c.format) + " on " + c.platform);
    // Cleared for each case, so row 0 is the current report. If none was written, at(0) throws
    // instead of reading past the end.
    tf::Journal::Clear();
    AnalyticsManager::ReportAdRevenue(AdRevenueInfo(c.format, c.platform, "Src", "u", "USD", 0.01, "p"));
    EXPECT_EQ(Rows("AppMetrica", "ReportAdRevenue").at(0).payload["adType"], c.appMetricaType);
    auto adjust = Rows("Adjust", "TrackAdRevenue");
    // Tests the first character: an empty source string means no Adjust row is expected, and any
    // other means exactly one.
    EXPECT_EQ(adjust.size(), *c.adjustSource ? 1u : 0u);
    if (!adjust.empty()) {
      EXPECT_EQ(adjust[0].name, c.adjustSource);
    }
  }
}

TEST_F(AnalyticsManagerTest, AdUnitsReportThroughTheAdsHooks) {
  remote["AdCount"] = "1000";
  StartAnalytics();
  tf::Journal::Clear();
  // This test assigns neither hook itself, so both must already be wired. Calling an empty
  // std::function would throw, hence the assertion before use.
  ASSERT_TRUE(AdsReporting::ReportAdRevenue && AdsReporting::MarkShowReward) << "wired at engine start";
  AdsReporting::Report(Banner(0.002));
  EXPECT_EQ(Rows("AppMetrica", "ReportAdRevenue").size(), 1u);
  // Exactly three, because the campaign is disabled in the fixture's default remote values.
  EXPECT_EQ(Rows("FirebaseAnalytics", "LogEvent").size(), 3u);
  // Reset after the revenue report, so a true value below can only come from the reward hook.
  GenericEventManager::ShowReward = false;
  AdsReporting::MarkShowReward();
  EXPECT_TRUE(GenericEventManager::ShowReward.load());
}

TEST_F(AnalyticsManagerTest, AdjustAttributionIsForwardedToAppMetrica) {
  StartAnalytics();
  // Allows extra time, because the attribution arrives some time after the start and not with it.
  Settle(3.0);
  auto attribution = Rows("Adjust", "Attribution");
  auto external = Rows("AppMetrica", "ReportExternalAttribution");
  ASSERT_EQ(attribution.size(), 1u);
  ASSERT_EQ(external.size(), 1u);
  EXPECT_EQ(external[0].name, "adjust");
  // Compares the token with the one Adjust journaled, so the test depends on faithful forwarding
  // and not on a particular value.
  EXPECT_EQ(external[0].payload["data"]["trackerToken"], attribution[0].payload["trackerToken"]);
}

}  // namespace
}  // namespace Monetization::Runtime::Analytics
