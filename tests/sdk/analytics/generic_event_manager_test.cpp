/*
 * Tests counters that gather ad impressions and their revenue in stored settings and report the
 * sum once a remotely set number of impressions is reached. The fixture keeps those settings in a
 * real file, so a test can end the process and start it again with only the file carried over.
 * Events are read from the journal, where every Firebase row is expected to have an AppMetrica row
 * with the same figure. The counters live in a component of which one instance at a time is kept.
 */
#include "sdk/analytics/generic_event_manager.h"

#include <gtest/gtest.h>

#include "platform/device/system_info.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/services/appmetrica_service.h"
#include "platform/storage/player_prefs.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/analytics_text.h"
#include "sdk/analytics/app_metrica_analytics_network.h"
#include "tests/sdk/analytics/analytics_fixture.h"

namespace Monetization::Runtime::Analytics {
namespace {

class GenericEventManagerTest : public testing::AnalyticsTest {
 protected:
  void SetUp() override {
    AnalyticsTest::SetUp();
    prefsFile = content.parent_path() / "prefs.sqlite";
    // The store is opened on a file because Restart closes it and opens the same path again to
    // find the earlier values.
    ASSERT_TRUE(tf::PlayerPrefs::Open(prefsFile));
    Launch();
  }
  void TearDown() override {
    tf::PlayerPrefs::DeleteAll();
    tf::PlayerPrefs::Close();
    AnalyticsTest::TearDown();
  }
  // What an app start does for the counters: analytics up, the counters object in its scene.
  void Launch() {
    // Launch runs both at set-up and after a restart, so activation is skipped when the service is
    // already active.
    if (!tf::AppMetricaService::IsActivated()) AppMetricaAnalyticsNetwork::Activate();
    StartAnalytics();
    counters = tf::GameObject::Create("Counters")->AddComponent<GenericEventManager>();
    // Start-up rows are dropped here, along with any from before a restart, so Reported has to be
    // read before Restart is called.
    tf::Journal::Clear();
  }
  // The process ends and starts again: only stored settings survive.
  void Restart() {
    // Settings are closed before the engine goes down and reopened before Launch creates new
    // counters. The old counters pointer is invalid from the shutdown until Launch assigns it
    // again.
    AnalyticsManager::Reset();
    tf::PlayerPrefs::Close();
    tf::Engine::Shutdown();
    EXPECT_EQ(GenericEventManager::instance.load(), nullptr);
    tf::Engine::Initialize({});
    ASSERT_TRUE(tf::PlayerPrefs::Open(prefsFile));
    Launch();
  }
  // Events the counters sent, as (Firebase event, value) with the AppMetrica twin checked.
  std::vector<std::pair<std::string, double>> Reported() {
    std::vector<std::pair<std::string, double>> out;
    auto firebase = Rows("FirebaseAnalytics", "LogEvent");
    auto appMetrica = Rows("AppMetrica", "ReportEvent");
    EXPECT_EQ(firebase.size(), appMetrica.size());
    // The size check above does not stop the function when it fails, so the loop is bounded by
    // both lists to avoid reading past the shorter one.
    for (size_t i = 0; i < firebase.size() && i < appMetrica.size(); ++i) {
      const auto& parameters = firebase[i].payload["parameters"];
      EXPECT_EQ(parameters[1]["value"], "USD");
      double value = parameters[0]["value"].get<double>();
      EXPECT_EQ(appMetrica[i].name, "Extras");
      // Firebase gets the value as a number, while AppMetrica gets it as formatted text keyed by
      // the Firebase event's name.
      EXPECT_EQ(appMetrica[i].payload["parameters"][firebase[i].name], FormatNumber(value));
      out.emplace_back(firebase[i].name, value);
    }
    return out;
  }

  std::filesystem::path prefsFile;
  GenericEventManager* counters = nullptr;
};

TEST_F(GenericEventManagerTest, ThresholdsZeroOneAndThreeAcrossARestart) {
  using Reports = std::vector<std::pair<std::string, double>>;
  struct Case {
    const char* threshold;  // nullptr: no remote value at all
    Reports expected;
  };
  // The additions follow the order in which the impressions arrive, because the comparison is
  // exact and floating-point sums depend on their order.
  const double carried = (0.01 + 0.02) + 0.04;
  // Without a remote value, as with "1", every impression is reported by itself. With "3" the
  // first two are only stored, and the one after the restart completes the count and reports all
  // three.
  for (const Case& c : {Case{nullptr, {{"AdCount", 0.01}, {"AdCount", 0.02}, {"AdCount", 0.04}}},
                        Case{"1", {{"AdCount", 0.01}, {"AdCount", 0.02}, {"AdCount", 0.04}}},
                        Case{"3", {{"AdCount", carried}}}}) {
    SCOPED_TRACE(c.threshold ? c.threshold : "(none)");
    tf::PlayerPrefs::DeleteAll();
    tf::Journal::Clear();
    if (c.threshold) remote["AdCount"] = c.threshold;
    else remote.erase("AdCount");
    counters->RevenueEvents(0.01);
    counters->RevenueEvents(0.02);
    Reports beforeRestart = Reported();
    Restart();
    counters->RevenueEvents(0.04);
    Reports all = beforeRestart;
    for (auto& r : Reported()) all.push_back(r);
    EXPECT_EQ(all, c.expected);
    // Every case ends on a report, which puts both the sum and the count back to zero.
    EXPECT_EQ(tf::PlayerPrefs::GetString("revenue_adcount_OnImpression", "0"), "0");
    EXPECT_EQ(tf::PlayerPrefs::GetInt("AdimpressionCount"), 0);
  }
}

TEST_F(GenericEventManagerTest, BelowTheThresholdOnlyTheStoredCountAndSumMove) {
  remote["AdCount"] = "3";
  tf::PlayerPrefs::SetString("revenue_adcount_OnImpression", "garbage");
  counters->RevenueEvents(0.25);
  counters->RevenueEvents(0.5);
  EXPECT_TRUE(Reported().empty());
  EXPECT_EQ(tf::PlayerPrefs::GetInt("AdimpressionCount"), 2);
  EXPECT_EQ(tf::PlayerPrefs::GetString("revenue_adcount_OnImpression"), "0.75") << "garbage counted as 0";
}

TEST_F(GenericEventManagerTest, RewardAndSessionCountersTakeOneImpressionPerFlag) {
  // Each flag is used up by the next impression: 0.03 is reported for all three counters and
  // clears both flags, so 0.07 is reported for AdCount alone.
  GenericEventManager::ShowReward = true;
  GenericEventManager::NewSession = true;
  counters->RevenueEvents(0.03);
  counters->RevenueEvents(0.07);
  using Reports = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(Reported(), (Reports{{"AdCount", 0.03}, {"RewardCount", 0.03}, {"SessionCount", 0.03}, {"AdCount", 0.07}}));
  EXPECT_FALSE(GenericEventManager::ShowReward.load());
  EXPECT_FALSE(GenericEventManager::NewSession.load());
}

TEST_F(GenericEventManagerTest, TheAppMetricaSumIsWrittenAsTheDeviceWritesNumbersAndTheStoredOneIsNot) {
  tf::SystemInfo::SetDecimalSeparatorOverride(',');
  remote["AdCount"] = "2";
  counters->RevenueEvents(0.25);
  // The stored sum keeps the point whatever the device's separator, since it has to be read back
  // as a number: 0.25 + 0.5 becomes "0,75" only in the AppMetrica text.
  EXPECT_EQ(tf::PlayerPrefs::GetString("revenue_adcount_OnImpression"), "0.25");
  counters->RevenueEvents(0.5);
  auto appMetrica = Rows("AppMetrica", "ReportEvent");
  ASSERT_EQ(appMetrica.size(), 1u);
  EXPECT_EQ(appMetrica[0].payload["parameters"], nlohmann::json::parse(R"({"AdCount":"0,75"})"));
  EXPECT_EQ(Rows("FirebaseAnalytics", "LogEvent")[0].payload["parameters"][0]["value"], 0.75);
}

TEST_F(GenericEventManagerTest, InstanceFollowsTheFirstLiveObjectAndASecondOneIsRemoved) {
  EXPECT_EQ(GenericEventManager::instance.load(), counters);
  tf::GameObject* again = tf::GameObject::Create("Counters");
  // The reference turns false once its object is destroyed, which a raw pointer could not show.
  tf::Ref<tf::GameObject> second(again);
  again->AddComponent<GenericEventManager>();
  Frames(1);
  EXPECT_FALSE(second) << "a reloaded scene's counters would count every impression twice";
  EXPECT_EQ(GenericEventManager::instance.load(), counters);
  // Destroying the kept object must also clear the static pointer, otherwise it would be left
  // dangling.
  tf::Destroy(&counters->gameObject());
  Frames(1);
  EXPECT_EQ(GenericEventManager::instance.load(), nullptr);
}

}  // namespace
}  // namespace Monetization::Runtime::Analytics
