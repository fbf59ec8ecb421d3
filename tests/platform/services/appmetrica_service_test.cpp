/*
 * Sends events, ad revenue, attribution and exceptions to the static AppMetricaService and reads
 * back what it recorded. The journal is the only output checked besides the log: an accepted call
 * leaves a row under its own name, a refused one a row ending in "Rejected" and, where the log is
 * captured, a warning. Activation has to come first, and it also schedules a session start that
 * needs engine time to arrive. Settings and journal are cleared before each test so that row
 * counts are exact.
 */
#include "platform/services/appmetrica_service.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class AppMetricaServiceTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ServiceSettings::Reset();
    Journal::Clear();
  }
  void TearDown() override {
    ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  // Uses a non-empty key, which is what activation asks for. The flag says whether the first
  // activation counts as an update or as a new installation.
  static void Activate(bool asUpdate = false) {
    AppMetricaConfig config;
    config.apiKey = "0f3a2c1e-test-key";
    config.firstActivationAsUpdate = asUpdate;
    AppMetricaService::Activate(config);
  }
  static AppMetricaAdRevenue Revenue(double amount, const std::string& currency) {
    AppMetricaAdRevenue r;
    r.adRevenue = amount;
    r.currency = currency;
    return r;
  }
  // The call name must match exactly, so the rows for "ReportEvent" do not include
  // "ReportEventRejected".
  static std::vector<JournalEntry> Rows(const std::string& call) {
    JournalFilter f;
    f.service = "AppMetrica";
    f.call = call;
    return Journal::Entries(f);
  }
};

TEST_F(AppMetricaServiceTest, EverythingBeforeActivationIsRejected) {
  LogCapture log;
  // The event and the revenue are well formed and pass once the service is active, so the missing
  // activation is the only reason for refusal. Four calls give four warnings.
  AppMetricaService::ReportEvent("GameData", R"({"Main":{"Level_1":"Start"}})");
  AppMetricaService::ReportAdRevenue(Revenue(0.01, "USD"));
  AppMetricaExternalAttribution attribution;
  attribution.source = "adjust";
  AppMetricaService::ReportExternalAttribution(attribution);
  AppMetricaService::ReportUnhandledException("std::runtime_error", "boom");
  EXPECT_TRUE(Rows("ReportEvent").empty());
  EXPECT_EQ(Rows("ReportEventRejected").size(), 1u);
  EXPECT_EQ(Rows("ReportAdRevenueRejected").size(), 1u);
  EXPECT_EQ(Rows("ReportExternalAttributionRejected").size(), 1u);
  EXPECT_EQ(Rows("ReportUnhandledExceptionRejected").size(), 1u);
  EXPECT_EQ(log.Count(LogType::Warning, "not activated"), 4);
}

TEST_F(AppMetricaServiceTest, ActivationRecordsTheUpdateFlagOnceAndStartsASessionLater) {
  ServiceSettings::Override("/analytics/appmetrica/sessionStartLatency", 0.3);
  LogCapture log;
  Activate(true);
  // The second call carries the opposite flag to show that it changes nothing: one row remains,
  // and it still holds true from the first.
  Activate(false);
  EXPECT_EQ(log.Count(LogType::Warning, "already activated"), 1);
  auto activations = Rows("Activate");
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(activations[0].payload["firstActivationAsUpdate"], true);
  // The helper sets no timeout, so this is the default of the config.
  EXPECT_EQ(activations[0].payload["sessionTimeout"], 10);
  // No frame has run yet, so the session cannot have started. 0.35 s then passes the 0.3 s
  // latency.
  EXPECT_TRUE(Rows("SessionStart").empty());
  RunFor(0.35);
  auto sessions = Rows("SessionStart");
  ASSERT_EQ(sessions.size(), 1u);
  // Follows from the flag of the first activation, so the session also shows that the second one
  // was ignored.
  EXPECT_EQ(sessions[0].payload["installation"], "update");
}

TEST_F(AppMetricaServiceTest, AnEmptyApiKeyRefusesActivation) {
  LogCapture log;
  // A default config has an empty key. The service stays inactive and names the key in its
  // warning.
  AppMetricaService::Activate({});
  EXPECT_FALSE(AppMetricaService::IsActivated());
  EXPECT_EQ(Rows("ActivateRejected").size(), 1u);
  EXPECT_EQ(log.Count(LogType::Warning, "api key"), 1);
}

TEST_F(AppMetricaServiceTest, EventParametersMustBeValidJson) {
  Activate();
  struct Case {
    const char* name;
    const char* json;
    bool accepted;
    const char* stored;  // the parameters as journalled
  };
  // Any valid JSON value is accepted, even a bare string, and empty text is stored as an empty
  // object. Unescaped inner quotes and a cut-off object are refused. The last case has valid
  // parameters but no event name, which is refused as well.
  for (const Case& c : {Case{"Extras", R"({"AdCount":"0.01"})", true, R"({"AdCount":"0.01"})"},
                        Case{"Extras", R"("alone")", true, R"("alone")"},
                        Case{"Extras", "", true, "{}"},
                        Case{"Extras", R"({"a":"say "hi""})", false, nullptr},
                        Case{"Extras", R"({"a":)", false, nullptr},
                        Case{"", "{}", false, nullptr}}) {
    SCOPED_TRACE(std::string(c.name) + " " + c.json);
    Journal::Clear();
    // Created anew in each round, so the warning count covers this one call.
    LogCapture log;
    AppMetricaService::ReportEvent(c.name, c.json);
    auto rows = Rows("ReportEvent");
    // Stops the test on a wrong count, since the row is indexed below.
    ASSERT_EQ(rows.size(), c.accepted ? 1u : 0u);
    EXPECT_EQ(Rows("ReportEventRejected").size(), c.accepted ? 0u : 1u);
    EXPECT_EQ(log.Count(LogType::Warning), c.accepted ? 0 : 1);
    if (c.accepted) {
      // Compares parsed values, so spacing in the text does not matter, and it shows that the
      // parameters are kept as JSON and not as a quoted string. The refused cases have a null here
      // and must not be parsed.
      EXPECT_EQ(rows[0].payload["parameters"], nlohmann::json::parse(c.stored));
    }
  }
}

TEST_F(AppMetricaServiceTest, AdRevenueIsRecordedWithItsTypeAndPayloadAndBadAmountsRejected) {
  Activate();
  AppMetricaAdRevenue banner = Revenue(0.0004, "USD");
  banner.adType = AppMetricaAdType::Banner;
  banner.adNetwork = "NetA";
  banner.adUnitId = "unit-1";
  banner.adPlacementName = "Bottom";
  banner.payload = {{"version", "AppLovin"}};
  AppMetricaService::ReportAdRevenue(banner);
  // Each call has one fault, a negative amount and then an empty currency, so both rules are
  // checked separately. Neither may add to the single accepted row.
  AppMetricaService::ReportAdRevenue(Revenue(-1, "USD"));
  AppMetricaService::ReportAdRevenue(Revenue(0.1, ""));
  auto rows = Rows("ReportAdRevenue");
  ASSERT_EQ(rows.size(), 1u);
  // The row is named after the ad network. The ad type is stored as text, and the caller's own
  // data sits one level down under "payload", apart from the service's fields.
  EXPECT_EQ(rows[0].name, "NetA");
  EXPECT_DOUBLE_EQ(rows[0].payload["adRevenue"].get<double>(), 0.0004);
  EXPECT_EQ(rows[0].payload["adType"], "Banner");
  EXPECT_EQ(rows[0].payload["payload"], nlohmann::json::parse(R"({"version":"AppLovin"})"));
  EXPECT_EQ(Rows("ReportAdRevenueRejected").size(), 2u);
}

}  // namespace
}  // namespace tf
