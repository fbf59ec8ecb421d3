/*
 * Checks how a list of texts is turned into the JSON parameters of an AppMetrica event, and what
 * activation hands to the service. The GetJsonFromParams tests call a static function and need no
 * fixture, while the others drive the network and read the result back from journal rows or
 * captured logs. Activation takes its input from the stored session count and the settings
 * resource, so those tests prepare both before calling Activate.
 */
#include "sdk/analytics/app_metrica_analytics_network.h"

#include <gtest/gtest.h>

#include "platform/android/android_plugins.h"
#include "platform/engine/resources.h"
#include "platform/services/appmetrica_service.h"
#include "sdk/core/monetization_preferences.h"
#include "tests/sdk/analytics/analytics_fixture.h"

namespace Monetization::Runtime::Analytics {
namespace {

using Strings = std::vector<std::string>;
using Net = AppMetricaAnalyticsNetwork;

class AppMetricaAnalyticsNetworkTest : public testing::AnalyticsTest {};

TEST(GetJsonFromParams, FoldsTextsIntoNestedObjectsByteForByte) {
  struct Case {
    Strings parameters;
    const char* json;
  };
  // The last text becomes the innermost value and each earlier text a key around it, so three
  // texts give two nested objects and a single text stays a bare JSON string.
  for (const Case& c : {Case{{"alone"}, R"("alone")"},
                        Case{{"AdCount", "0.01"}, R"({"AdCount":"0.01"})"},
                        Case{{"Main", "Level_12", "Complete"}, R"({"Main":{"Level_12":"Complete"}})"},
                        Case{{"", ""}, R"({"":""})"}}) {
    EXPECT_EQ(Net::GetJsonFromParams(c.parameters), c.json);
    // With exceptions turned off, parse returns a discarded value for bad input, so this proves
    // that the expected literal is itself valid JSON.
    EXPECT_FALSE(nlohmann::json::parse(c.json, nullptr, false).is_discarded());
  }
  EXPECT_EQ(Net::GetJsonFromParams({}), "");
}

TEST(GetJsonFromParams, EscapesQuotesBackslashesAndControlsSoTheJsonParsesBack) {
  const Strings parameters = {"say \"hi\"", "C:\\path\\", "line\nbreak\ttab"};
  const auto parsed = nlohmann::json::parse(Net::GetJsonFromParams(parameters), nullptr, false);
  ASSERT_FALSE(parsed.is_discarded()) << Net::GetJsonFromParams(parameters);
  EXPECT_EQ(parsed, (nlohmann::json{{"say \"hi\"", {{"C:\\path\\", "line\nbreak\ttab"}}}}));
  // Non-ASCII text passes through as UTF-8, not as escapes.
  EXPECT_EQ(Net::GetJsonFromParams({"Niveau", "réussi"}), "{\"Niveau\":\"réussi\"}");
}

TEST_F(AppMetricaAnalyticsNetworkTest, ListEventsNeedAnElementAndReachTheServiceAsValidJson) {
  Net network;
  tf::DeviceLogCapture log;
  network.SendEvent("Extras", Strings{});
  EXPECT_EQ(log.Count(tf::LogType::Error, "[Appmetrica] Event Extras needs at least one parameter"), 1);
  network.SendEvent("Extras", Strings{"Level ABTest Cases", "a\"b"});
  auto rows = Rows("AppMetrica");
  // One row for two sends: the empty list was only logged as an error and never reached the
  // service.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].call, "ReportEvent") << "an escaped element must not be refused as invalid JSON";
  EXPECT_EQ(rows[0].payload["parameters"]["Level ABTest Cases"], "a\"b");
}

TEST_F(AppMetricaAnalyticsNetworkTest, OnlyTheFirstLaunchActivatesAsANewInstallation) {
  struct Case {
    int sessionCount;
    bool asUpdate;
  };
  for (const Case& c : {Case{1, false}, Case{2, true}, Case{7, true}}) {
    SCOPED_TRACE(c.sessionCount);
    // Service and journal are emptied on each pass, so the single Activate row read below belongs
    // to this session count.
    tf::AppMetricaService::Reset();
    tf::Journal::Clear();
    MonetizationPreferences::SessionCount.Set(c.sessionCount);
    Net::Activate();
    auto rows = Rows("AppMetrica", "Activate");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].payload["firstActivationAsUpdate"], c.asUpdate);
    EXPECT_EQ(rows[0].payload["apiKey"], "test-api-key");
    EXPECT_EQ(rows[0].payload["crashReporting"], true) << "fresh configuration defaults";
    EXPECT_EQ(rows[0].payload["sessionTimeout"], 10);
  }
}

TEST_F(AppMetricaAnalyticsNetworkTest, AMissingConfigurationActivatesNothing) {
  tf::AppMetricaService::Reset();
  std::filesystem::remove(content / "Resources/Configurations/AppMetricaSettings.json");
  // Unloading after the file is removed keeps an already loaded settings object from standing in
  // for it.
  tf::Resources::UnloadAll();
  tf::LogCapture log;
  Net::Activate();
  EXPECT_FALSE(tf::AppMetricaService::IsActivated());
  EXPECT_EQ(log.Count(tf::LogType::Error, "Configurations/AppMetricaSettings"), 1);
}

}  // namespace
}  // namespace Monetization::Runtime::Analytics
