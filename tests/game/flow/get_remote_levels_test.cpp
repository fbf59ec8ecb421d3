/*
 * Feeds values under one remote key to GetRemoteLevels and checks the level order, the stored
 * preference and the events that follow. The scene starts with the catalogue order A, B, C, so an
 * applied value shows up as a different list. An accepted value is kept in PlayerPrefs, and a
 * later launch takes that stored order over whatever the server sends by then.
 */
#include "tests/game/flow/flow_fixture.h"

namespace tf::testing {
namespace {

using GetRemoteLevelsTest = FlowTest;

const char* const Case2 = R"({"caseNumber":2,"levels":["C","A"]})";
const char* const Case3 = R"({"caseNumber":3,"levels":["B"]})";

std::vector<std::string> Names() { return GetRemoteLevels::Instance->levelNames; }

TEST_F(GetRemoteLevelsTest, FirstAcceptedOrderIsPinnedAcrossLaunches) {
  // Beside this test's content folder, which the second SetUp empties.
  auto prefsFile = content_.parent_path() / "pinned-order-prefs.sqlite";
  // A file left by an earlier run could already hold a pinned order, and the first launch would
  // then behave like the second.
  std::filesystem::remove(prefsFile);
  ASSERT_TRUE(PlayerPrefs::Open(prefsFile));
  Frames(1);

  sdk.remote["LevelName_71_85"] = Case2;
  GetRemoteLevels::Instance->ParseLevelRemoteData();
  EXPECT_EQ(Names(), (Strings{"C", "A"}));
  EXPECT_EQ(GetRemoteLevels::Instance->caseNumber, 2);
  EXPECT_EQ(sdk.events, (std::vector<Strings>{{"Extras", "Level ABTest Cases", "2"}}));
  EXPECT_EQ(PlayerPrefs::GetInt("IsLevelRemoteCaseEventSent"), 1);

  // The controller copies the order over its own table; later positions keep theirs.
  StartGameScene();
  const auto& table = _MainController::instance->LevelNames;
  ASSERT_EQ(table.size(), 85u);
  EXPECT_EQ((Strings{table[0], table[1], table[2]}), (Strings{"C", "A", "C"}));
  EXPECT_EQ(CurrentLevelName(), "C(Clone)");
  PlayerPrefs::Close();

  // Second launch: a fresh catalogue, and the server has moved this player's cohort on.
  TearDown();
  SetUp();
  // Reopening the same file is what carries the first launch's order into this one.
  ASSERT_TRUE(PlayerPrefs::Open(prefsFile));
  Frames(1);
  EXPECT_EQ(Names(), (Strings{"A", "B", "C"}));  // nothing applied before a fetch completes
  sdk.remote["LevelName_71_85"] = Case3;
  GetRemoteLevels::Instance->ParseLevelRemoteData();
  EXPECT_EQ(Names(), (Strings{"C", "A"}));
  EXPECT_EQ(GetRemoteLevels::Instance->caseNumber, 2);
  EXPECT_TRUE(sdk.events.empty());
  EXPECT_EQ(PlayerPrefs::GetString("Level_RemoteValues"), Case2);
  PlayerPrefs::Close();
}

TEST_F(GetRemoteLevelsTest, UnusableServerValuesChangeNothing) {
  struct Case {
    const char* value;
    bool logsError;
  };
  // An object without content is passed over quietly, while a wrong element type, a bare array and
  // broken JSON must each log the key.
  const Case cases[] = {{"", false}, {"{}", false}, {"{\"levels\": [1]}", true}, {"[1, 2, 3]", true}, {"{not json", true}};
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    LogCapture log;
    sdk.remote["LevelName_71_85"] = c.value;
    GetRemoteLevels::Instance->ParseLevelRemoteData();
    EXPECT_EQ(Names(), (Strings{"A", "B", "C"}));
    EXPECT_FALSE(PlayerPrefs::HasKey("Level_RemoteValues"));
    EXPECT_TRUE(sdk.events.empty());
    EXPECT_EQ(log.Contains("LevelName_71_85"), c.logsError);
  }
}

TEST_F(GetRemoteLevelsTest, EmptyObjectWithASpaceIsAcceptedAndKeepsTheTables) {
  Frames(1);
  sdk.remote["LevelName_71_85"] = "{ }";
  GetRemoteLevels::Instance->ParseLevelRemoteData();
  // One space apart from the ignored {} above, this value is stored and empties the list. With no
  // names to copy, the controller's table still starts with A.
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(PlayerPrefs::GetString("Level_RemoteValues"), "{ }");
  StartGameScene();
  EXPECT_EQ(CurrentLevelName(), "A(Clone)");
}

}  // namespace
}  // namespace tf::testing
