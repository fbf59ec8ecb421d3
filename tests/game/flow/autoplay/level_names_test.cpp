// The catalogue is the one list of levels: the remote level orders of the shipped template hold
// exactly its levels, and the check tells each way an order can go wrong.

#include "game/flow/level_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/flow/get_remote_levels.h"
#include "platform/engine/application.h"

namespace {

const std::filesystem::path Content = TF_CONTENT_DIR;

// Also serves as the resource lookup for the small catalogues below, so the level names used there
// are checked against the shipped folder.
bool HasResource(const std::string& name) {
  return std::filesystem::is_regular_file(Content / "Resources" / "Levels" / (name + ".json"));
}

// The order goes in as a string, JSON text inside JSON. The default value carries no order of its
// own, which leaves 'case_2' as the one value that can cause a problem.
nlohmann::json TemplateWithOrder(const std::string& order) {
  return {
      {"parameters",
       {{LevelNames::RemoteOrderKey,
         {{"defaultValue", {{"useInAppDefault", true}}}, {"conditionalValues", {{"case_2", {{"value", order}}}}}}}}}};
}

TEST(LevelNamesTest, TheShippedRemoteOrdersHoldTheCatalogueLevels) {
  tf::Application::SetContentPath(Content);
  const std::vector<std::string> catalogue = GetRemoteLevels::ReadCatalogueFile("Levels/catalogue");
  // An empty catalogue would let the loop below pass without checking anything.
  ASSERT_FALSE(catalogue.empty());
  for (const std::string& level : catalogue) EXPECT_TRUE(HasResource(level)) << level;
  nlohmann::json shipped = nlohmann::json::parse(std::ifstream(Content / "remote_config.json"));
  EXPECT_EQ(LevelNames::RemoteOrderProblems(shipped, catalogue, HasResource), std::vector<std::string>{});
}

TEST(LevelNamesTest, EachWayAnOrderDiffersFromTheCatalogueIsNamed) {
  const std::vector<std::string> catalogue = {"Dirt1", "Balls1"};
  struct Case {
    const char* order;
    std::vector<std::string> problems;
  };
  // The first case lists the levels in reverse and is accepted: membership counts, not position.
  // Nowhere9 is in neither place but is reported once, for its missing resource; Socks1 has a
  // resource and is reported for the catalogue. A 'levels' field of the wrong type yields that one
  // problem, without also naming both levels as left out.
  const Case cases[] = {
      {R"({"caseNumber":2,"levels":["Balls1","Dirt1"]})", {}},
      {R"({"caseNumber":2,"levels":["Balls1"]})",
       {"LevelName_71_85 value 'case_2': leaves out \"Dirt1\" of the catalogue"}},
      {R"({"caseNumber":2,"levels":["Balls1","Dirt1","Nowhere9"]})",
       {"LevelName_71_85 value 'case_2': names \"Nowhere9\", which has no level resource"}},
      {R"({"caseNumber":2,"levels":["Balls1","Dirt1","Socks1"]})",
       {"LevelName_71_85 value 'case_2': names \"Socks1\", which the catalogue does not list"}},
      {R"({"caseNumber":2,"levels":"Dirt1"})",
       {"LevelName_71_85 value 'case_2': field 'levels': expected an array of strings"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelNames::RemoteOrderProblems(TemplateWithOrder(c.order), catalogue, HasResource), c.problems)
        << c.order;

  // The same check must reach an order held in the default value, and the message then says
  // "default value" in place of the condition's name. This order has no caseNumber, and that adds
  // no problem.
  nlohmann::json inDefault = {
      {"parameters", {{LevelNames::RemoteOrderKey, {{"defaultValue", {{"value", R"({"levels":["Dirt1"]})"}}}}}}}};
  EXPECT_EQ(LevelNames::RemoteOrderProblems(inDefault, catalogue, HasResource),
            std::vector<std::string>{"LevelName_71_85 default value: leaves out \"Balls1\" of the catalogue"});
}

}  // namespace
