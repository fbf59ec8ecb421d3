/*
 * Checks the analytics service through the rows it writes to the journal and the warnings it logs.
 * Events count only after a dependency check has answered Available, so most tests call Check()
 * first and then log events. Logged events and dropped ones leave rows under different call names,
 * which Count() tells apart. Availability and settings are shared by the process, so the fixture
 * resets the settings and journal around each test, and the availability test also resets the
 * service between its cases.
 */
#include "platform/services/firebase_analytics_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class FirebaseAnalyticsServiceTest : public testing::EngineTest {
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
  // Runs the dependency check to its answer.
  FirebaseDependencyStatus Check() {
    // The callback writes to this local, so the check has to answer within the RunFor below. If it
    // does not, the EXPECT fails and the fallback status gives the caller a value; ASSERT cannot
    // be used in a function that returns one.
    std::optional<FirebaseDependencyStatus> answer;
    FirebaseAnalyticsService::CheckAndFixDependenciesAsync([&](FirebaseDependencyStatus s) { answer = s; });
    RunFor(1.0);
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(FirebaseDependencyStatus::UnavailableOther);
  }
  static JournalFilter Filter(const std::string& call) {
    JournalFilter f;
    f.service = "FirebaseAnalytics";
    f.call = call;
    return f;
  }
  static size_t Count(const std::string& call) { return Journal::Entries(Filter(call)).size(); }
};

TEST_F(FirebaseAnalyticsServiceTest, DependencyCheckAnswersOnTheWorkerAfterItsLatency) {
  ServiceSettings::Override("/analytics/firebase/dependencyLatency", 0.5);
  std::atomic<int> answers{0};
  // Starts as true so that a callback that never runs cannot pass the thread check below.
  std::atomic<bool> onMainThread{true};
  const auto mainThread = std::this_thread::get_id();
  FirebaseAnalyticsService::CheckAndFixDependenciesAsync([&](FirebaseDependencyStatus s) {
    onMainThread = std::this_thread::get_id() == mainThread;
    EXPECT_EQ(s, FirebaseDependencyStatus::Available);
    ++answers;
  });
  // The two waits bracket the 0.5 s latency: nothing at 0.45 s, an answer by 0.55 s.
  RunFor(0.45);
  EXPECT_EQ(answers.load(), 0);
  EXPECT_FALSE(FirebaseAnalyticsService::IsAvailable());
  RunFor(0.1);
  EXPECT_EQ(answers.load(), 1);
  EXPECT_FALSE(onMainThread.load());
  EXPECT_TRUE(FirebaseAnalyticsService::IsAvailable());
}

TEST_F(FirebaseAnalyticsServiceTest, EventsAreDroppedUntilTheServiceIsAvailable) {
  struct Case {
    const char* configured;
    FirebaseDependencyStatus expected;
    size_t logged;
  };
  for (const Case& c : {Case{"Available", FirebaseDependencyStatus::Available, 1},
                        Case{"UnavailableMissing", FirebaseDependencyStatus::UnavailableMissing, 0},
                        Case{"nonsense", FirebaseDependencyStatus::UnavailableOther, 0}}) {
    SCOPED_TRACE(c.configured);
    // Forgets the availability that an earlier case reached; otherwise "too_early" would be logged
    // instead of dropped.
    FirebaseAnalyticsService::Reset();
    Journal::Clear();
    ServiceSettings::Override("/analytics/firebase/dependencyStatus", c.configured);
    LogCapture log;
    FirebaseAnalyticsService::LogEvent("too_early");
    EXPECT_EQ(Check(), c.expected);
    FirebaseAnalyticsService::LogEvent("Level_x10");
    EXPECT_EQ(Count("LogEvent"), c.logged);
    // "too_early" is dropped in each case and "Level_x10" only when the check fails, so the count
    // is 1 for Available and 2 for the others.
    EXPECT_EQ(Count("LogEventDropped"), 2 - c.logged);
    EXPECT_GE(log.Count(LogType::Warning, "too_early"), 1);
  }
}

TEST_F(FirebaseAnalyticsServiceTest, ValidatesNamesCountsAndValuesAsTheServiceDoes) {
  // Without this every event would be dropped as unavailable, and the accepted rows of the table
  // would fail.
  Check();
  const std::string forty(40, 'a'), fortyOne(41, 'a');
  std::vector<FirebaseParameter> twentyFive;
  for (int i = 0; i < 25; ++i) twentyFive.push_back({"p" + std::to_string(i), 1.0});
  std::vector<FirebaseParameter> twentySix = twentyFive;
  twentySix.push_back({"p25", 1.0});
  struct Case {
    std::string name;
    std::vector<FirebaseParameter> parameters;
    bool accepted;
  };
  // Rows sit on both sides of each limit: names of 40 and 41 characters, text values of 100 and
  // 101, and 25 and 26 parameters. The others break the naming rules: a name starts with a letter,
  // holds no dash, and avoids reserved prefixes and reserved names. One bad parameter rejects the
  // whole event.
  const std::vector<Case> cases = {
      {"ad_impression", {{"value", 0.2}, {"currency", std::string("USD")}}, true},
      {forty, {}, true},
      {fortyOne, {}, false},
      {"", {}, false},
      {"1st_level", {}, false},
      {"_level", {}, false},
      {"level-done", {}, false},
      {"firebase_thing", {}, false},
      {"ga_thing", {}, false},
      {"session_start", {}, false},
      {"ok", {{"google_key", 1.0}}, false},
      {"ok", {{forty, std::string(100, 'x')}}, true},
      {"ok", {{"text", std::string(101, 'x')}}, false},
      {"ok", twentyFive, true},
      {"ok", twentySix, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("event \"" + c.name + "\" with " + std::to_string(c.parameters.size()) + " parameters");
    Journal::Clear();
    LogCapture log;
    FirebaseAnalyticsService::LogEvent(c.name, c.parameters);
    EXPECT_EQ(Count("LogEvent"), c.accepted ? 1u : 0u);
    EXPECT_EQ(log.Count(LogType::Warning), c.accepted ? 0 : 1);
  }
}

TEST_F(FirebaseAnalyticsServiceTest, JournalKeepsParameterOrderAndKinds) {
  Check();
  FirebaseAnalyticsService::LogEvent("custom_ad_impression", {{"value", 0.2}, {"currency", std::string("USD")}});
  auto rows = Journal::Entries(Filter("LogEvent"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "custom_ad_impression");
  // The parameters are an array of name and value pairs because a plain JSON object would sort its
  // keys and lose the order. The number stays a number and is not turned into text.
  EXPECT_EQ(rows[0].payload["parameters"],
            nlohmann::json::parse(R"([{"name":"value","value":0.2},{"name":"currency","value":"USD"}])"));
}

TEST_F(FirebaseAnalyticsServiceTest, CollectionOffDiscardsQuietlyAndConsentMerges) {
  Check();
  LogCapture log;
  // An event logged while collection is off still leaves a LogEventDropped row but no warning,
  // unlike one logged before the service is available.
  FirebaseAnalyticsService::SetAnalyticsCollectionEnabled(false);
  FirebaseAnalyticsService::LogEvent("while_off");
  FirebaseAnalyticsService::SetAnalyticsCollectionEnabled(true);
  FirebaseAnalyticsService::LogEvent("while_on");
  EXPECT_EQ(Count("LogEvent"), 1u);
  EXPECT_EQ(Count("LogEventDropped"), 1u);
  EXPECT_EQ(log.Count(LogType::Warning), 0);

  FirebaseAnalyticsService::SetConsent({{FirebaseConsentType::AdStorage, FirebaseConsentStatus::Denied},
                                        {FirebaseConsentType::AnalyticsStorage, FirebaseConsentStatus::Granted}});
  // Names only AdStorage, yet the second row still holds AnalyticsStorage: a call changes the
  // types it names and keeps the rest.
  FirebaseAnalyticsService::SetConsent({{FirebaseConsentType::AdStorage, FirebaseConsentStatus::Granted}});
  auto rows = Journal::Entries(Filter("SetConsent"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].payload, nlohmann::json::parse(R"({"AdStorage":"Granted","AnalyticsStorage":"Granted"})"));
}

TEST_F(FirebaseAnalyticsServiceTest, AnEngineRestartForgetsAnEarlierCheck) {
  Check();
  ASSERT_TRUE(FirebaseAnalyticsService::IsAvailable());
  Engine::Shutdown();
  // Leaves an engine running, which the fixture's TearDown then shuts down.
  Engine::Initialize({});
  EXPECT_FALSE(FirebaseAnalyticsService::IsAvailable());
}

}  // namespace
}  // namespace tf
