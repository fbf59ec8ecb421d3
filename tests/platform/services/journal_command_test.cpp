/*
 * Runs the journal command on a small journal file and checks its return value and printed text.
 * SetUp writes three rows from two services and closes the journal, so the command reads a
 * finished file. The fourth argument picks the output: one JSON object per line when true, a table
 * when false.
 */
#include "platform/services/journal_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/services/journal.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class JournalCommandTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir = TempDir();
    ASSERT_TRUE(Journal::Open(dir / "journal.sqlite"));
    Journal::Append("FirebaseAnalytics", "LogEvent", "Level_x10");
    Journal::Append("AppMetrica", "ReportEvent", "GameData", {{"parameters", {{"Main", "x"}}}});
    Journal::Append("FirebaseAnalytics", "LogEvent", "ad_impression", {{"parameters", nlohmann::json::array()}});
    Journal::Close();
  }
  std::filesystem::path dir;
};

TEST_F(JournalCommandTest, FiltersByServiceAndName) {
  struct Case {
    // An empty optional leaves that filter out, and two set filters must both match. "AppMetrica"
    // with "Level_x10" therefore finds nothing, which is still a success with return value 0.
    std::optional<std::string> service, name;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{{}, {}, {"Level_x10", "GameData", "ad_impression"}},
                        Case{"FirebaseAnalytics", {}, {"Level_x10", "ad_impression"}},
                        Case{{}, "GameData", {"GameData"}},
                        Case{"AppMetrica", "Level_x10", {}}}) {
    std::ostringstream out;
    ASSERT_EQ(RunJournalCommand(dir, c.service, c.name, true, out), 0);
    std::vector<std::string> names;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    EXPECT_EQ(names, c.names) << c.service.value_or("*") << " / " << c.name.value_or("*");
  }
}

TEST_F(JournalCommandTest, TablePrintsAHeaderAndOneLinePerRow) {
  std::ostringstream out;
  ASSERT_EQ(RunJournalCommand(dir, "AppMetrica", {}, false, out), 0);
  std::istringstream lines(out.str());
  std::string header, row, extra;
  std::getline(lines, header);
  std::getline(lines, row);
  // The failed third read proves that the filter left one row and that no closing line follows it.
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_NE(header.find("service"), std::string::npos);
  EXPECT_NE(row.find("GameData"), std::string::npos);
  EXPECT_NE(row.find(R"({"parameters":{"Main":"x"}})"), std::string::npos);
}

TEST_F(JournalCommandTest, AMissingJournalFailsWithOneErrorLine) {
  LogCapture log;
  std::ostringstream out;
  EXPECT_EQ(RunJournalCommand(dir / "nowhere", {}, {}, false, out), 1);
  // The error goes to the log only, so a reader of the output never takes it for a row.
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(log.Count(LogType::Error, "journal"), 1);
}

}  // namespace
}  // namespace tf
