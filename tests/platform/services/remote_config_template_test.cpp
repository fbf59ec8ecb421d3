/*
 * Checks how condition expressions and JSON templates are parsed and evaluated, then how the
 * resulting text is read as typed values. Parse either yields an object or returns empty and fills
 * the caller's error string, so the tests assert success before they call Holds or Evaluate.
 * Conditions feed the template: the install id is turned into a percentage, conditions are decided
 * from it, and each parameter takes one text or is omitted. The tests are mostly tables of inputs
 * with their expected outcome, and they share no mutable state. Share checks run over a fixed list
 * of ids, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/services/remote_config_service.h"
#include "platform/services/remote_config_template.h"

namespace tf {
namespace {

// Ids run from "install-0" to "install-(count - 1)" and are the same on each run. A count of zero
// or less gives an empty list, so callers that divide by the size need a positive count.
std::vector<std::string> Population(int count) {
  std::vector<std::string> ids;
  for (int i = 0; i < count; ++i) ids.push_back("install-" + std::to_string(i));
  return ids;
}

TEST(RemoteConfigConditionTest, ParsesTheExpressionLanguageAndRejectsWhatItIsNot) {
  struct Case {
    const char* expression;
    bool valid;
    bool holds;  // for expressions that do not depend on the id
  };
  // The percent rows in the valid part hold or fail for whatever id is passed, because they test
  // the limits of the range: at most 100, never below 0. The row with -1 also shows that a
  // negative number is accepted as a literal. Among the refused rows, "truest" checks that a
  // keyword must end where the word ends, and "true false" that nothing may follow a complete
  // expression.
  const Case cases[] = {
      {"true", true, true},
      {"false", true, false},
      {"true && !false", true, true},
      {"false || (true && false)", true, false},
      {"!(false || false) && true", true, true},
      {"percent <= 100", true, true},
      {"percent < 0", true, false},
      {"percent between 0 and 100", true, true},
      {"percent('level-order') >= 0 && percent != -1", true, true},
      {"percent <= ", false, false},
      {"percent 50", false, false},
      {"percent between 10", false, false},
      {"percent('unterminated) <= 5", false, false},
      {"device.os == 'android'", false, false},
      {"true &&", false, false},
      {"(true", false, false},
      {"true false", false, false},
      {"truest", false, false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto condition = RemoteConfigCondition::Parse(c.expression, error);
    // This has to be an assertion that stops the test: the branch below dereferences the optional,
    // which is empty when parsing was refused.
    ASSERT_EQ(condition.has_value(), c.valid) << c.expression << ": " << error;
    if (c.valid) {
      EXPECT_EQ(condition->Holds("any-id"), c.holds) << c.expression;
    } else {
      EXPECT_NE(error.find("expected"), std::string::npos) << c.expression;
    }
  }
}

// A template from a hostile server must not crash the worker that reads it: deep nesting is
// refused with a clear line, and long chains are accepted up to the length limit and evaluated
// without a stack frame per term.
TEST(RemoteConfigConditionTest, HostileExpressionsAreBoundedNotFatal) {
  auto repeat = [](std::string_view s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string expression;
    bool valid;
    const char* errorPart;
  };
  const size_t nesting = RemoteConfigCondition::MaxNesting;
  // The first two rows sit on either side of the limit with balanced brackets, so depth is the one
  // thing that differs. The row of 5000 opening brackets also lacks an operand, yet the error must
  // be about depth. In the long chain of 1001 terms just the last is true, so evaluation has to
  // reach the end to pass. The final row is 4 + 6 * 1000000 = 6000004 characters and must fail on
  // length.
  const Case cases[] = {
      {repeat("(", nesting) + "true" + repeat(")", nesting), true, ""},
      {repeat("(", nesting + 1) + "true" + repeat(")", nesting + 1), false, "levels of '(' and '!'"},
      {repeat("!", 5000) + "true", false, "levels of '(' and '!'"},
      {repeat("(", 5000), false, "levels of '(' and '!'"},
      {"false" + repeat(" || false", 999) + " || true", true, ""},
      {"true" + repeat("||true", 1000000), false, "characters"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto condition = RemoteConfigCondition::Parse(c.expression, error);
    // The cut to 40 characters keeps a failure message readable when the expression is millions of
    // characters long.
    ASSERT_EQ(condition.has_value(), c.valid) << c.expression.substr(0, 40) << ": " << error;
    if (c.valid)
      EXPECT_TRUE(condition->Holds("any-id"));
    else
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

TEST(RemoteConfigConditionTest, PercentSplitsAPopulationAsConfiguredAndStablyPerId) {
  const auto ids = Population(20000);
  struct Case {
    const char* expression;
    double share;
  };
  // Shares are the width of the range over 100: between 20 and 45 is 25 points, so 0.25. With
  // 20000 ids an even split strays by about 0.0035 (one standard deviation), so the 0.015
  // tolerance is wide enough for a fair hash but too coarse to tell whether an end point is
  // included.
  const Case cases[] = {
      {"percent <= 50", 0.50},
      {"percent <= 10", 0.10},
      {"percent between 20 and 45", 0.25},
      {"percent('other') <= 50", 0.50},
  };
  for (const Case& c : cases) {
    std::string error;
    auto condition = RemoteConfigCondition::Parse(c.expression, error);
    ASSERT_TRUE(condition) << error;
    int in = 0;
    for (const auto& id : ids) in += condition->Holds(id) ? 1 : 0;
    EXPECT_NEAR(in / double(ids.size()), c.share, 0.015) << c.expression;
  }
  // A seed gives an independent split: about half of each half of one experiment is in the other.
  int both = 0;
  // Two independent halves overlap in 0.5 * 0.5 = 0.25 of the ids. If the seed were ignored, both
  // tests would pick the same half and this would come out near 0.5.
  for (const auto& id : ids)
    both += (RemoteConfigPercent("", id) <= 50 && RemoteConfigPercent("other", id) <= 50) ? 1 : 0;
  EXPECT_NEAR(both / double(ids.size()), 0.25, 0.015);
  // The second id is assembled at run time, so equality here shows that the percentage depends on
  // the characters and not on where the string is stored.
  EXPECT_EQ(RemoteConfigPercent("", "install-7"), RemoteConfigPercent("", std::string("install-") + "7"));
  EXPECT_NE(RemoteConfigPercent("", "install-7"), RemoteConfigPercent("", "install-8"));
}

TEST(RemoteConfigTemplateTest, FirstHoldingConditionInListOrderWinsAndInAppDefaultsAreLeftOut) {
  auto document = nlohmann::json::parse(R"({
    "conditions": [ { "name": "never", "expression": "false" },
                    { "name": "first", "expression": "true" },
                    { "name": "second", "expression": "true" } ],
    "parameters": {
      "Ordered": { "defaultValue": { "value": "base" },
                   "conditionalValues": { "second": { "value": "b" }, "first": { "value": "a" } } },
      "OnlyNever": { "defaultValue": { "value": "base" }, "conditionalValues": { "never": { "value": "x" } } },
      "InApp": { "defaultValue": { "useInAppDefault": true } },
      "InAppForFirst": { "defaultValue": { "value": "v" }, "conditionalValues": { "first": { "useInAppDefault": true } } },
      "NoDefault": { "conditionalValues": { "never": { "value": "x" } } } },
    "parameterGroups": { "Ads": { "parameters": { "Grouped": { "defaultValue": { "value": "g" } } } } } })");
  std::string error;
  auto parsed = RemoteConfigTemplate::Parse(document, error);
  ASSERT_TRUE(parsed) << error;
  // Comparing the whole map also proves what is absent. "never" is false and "first" precedes
  // "second" in the conditions array, so Ordered is "a" even though its own values list "second"
  // first. InAppForFirst is left out rather than falling back to "v", because the winning
  // condition chose the in-app default. NoDefault has neither a holding condition nor a default,
  // and Grouped appears without its group's name.
  auto values = parsed->Evaluate("id");
  EXPECT_EQ(values, (std::map<std::string, std::string>{{"Ordered", "a"}, {"OnlyNever", "base"}, {"Grouped", "g"}}));
}

TEST(RemoteConfigTemplateTest, MalformedTemplatesNameThePlaceAndWhatWasExpected) {
  struct Case {
    const char* json;
    const char* errorStart;
  };
  // Each expected start is the path to the offending element, with array positions counted from 0.
  // "ghost" is refused because no condition of that name is declared, and a parameter that appears
  // both at the top level and in a group is reported at the group's copy.
  const Case cases[] = {
      {R"([])", "(document)"},
      {R"({"conditions": {}})", "conditions:"},
      {R"({"conditions": [{"name": "c"}]})", "conditions[0]:"},
      {R"({"conditions": [{"name": "c", "expression": "percent <"}]})", "conditions[0].expression:"},
      {R"({"parameters": []})", "parameters:"},
      {R"({"parameters": {"A": {"defaultValue": {"value": 3}}}})", "parameters.A.defaultValue.value:"},
      {R"({"parameters": {"A": {"defaultValue": {"useInAppDefault": "yes"}}}})", "parameters.A.defaultValue.useInAppDefault:"},
      {R"({"parameters": {"A": {"conditionalValues": {"ghost": {"value": "1"}}}}})", "parameters.A.conditionalValues.ghost:"},
      {R"({"parameters": {"A": {}}, "parameterGroups": {"G": {"parameters": {"A": {}}}}})", "parameterGroups.G.parameters.A:"},
      {R"({"parameterGroups": {"G": {}}})", "parameterGroups.G:"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(RemoteConfigTemplate::Parse(nlohmann::json::parse(c.json), error)) << c.json;
    // Searching backwards from position 0 can match just at the start, so this is a prefix test;
    // the path appearing later in the message would not pass.
    EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << c.json << " gave: " << error;
  }
}

TEST(RemoteConfigTemplateTest, TheShippedTemplateIsValidAndSplitsTheLevelOrder) {
  std::ifstream in(std::string(TF_FIXTURES_DIR) + "/../../content/remote_config.json");
  ASSERT_TRUE(in);
  std::string error;
  // With exceptions turned off, broken JSON becomes a discarded value, and the template parser is
  // left to judge it instead of the test ending in a throw.
  auto parsed = RemoteConfigTemplate::Parse(nlohmann::json::parse(in, nullptr, false), error);
  ASSERT_TRUE(parsed) << error;
  int withOrder = 0;
  for (const auto& id : Population(2000)) {
    auto values = parsed->Evaluate(id);
    // This parameter must reach each id, whereas the level order may be missing: about half the
    // ids get it, and its text is itself JSON that has to be parsed again.
    EXPECT_EQ(values.count("RateUsLevelNo"), 1u);
    if (values.count("LevelName_71_85")) {
      ++withOrder;
      EXPECT_EQ(nlohmann::json::parse(values["LevelName_71_85"])["caseNumber"], 2);
    }
  }
  EXPECT_NEAR(withOrder / 2000.0, 0.5, 0.05);
}

TEST(RemoteConfigValueTest, TypedReadsParseTheTextOrRaise) {
  enum class As { Bool, Long, Double };
  struct Case {
    const char* text;
    RemoteValueSource source;
    As as;
    bool throws;
    double expected;
  };
  // The source matters for empty text: a Static value reads as false or zero, while an empty
  // Default raises when read as a long. Booleans ignore case and surrounding spaces. Twenty nines
  // exceed 64 bits and must raise rather than wrap or clamp, and "inf" is refused as a double. In
  // rows that throw, the expected number is not used.
  const Case cases[] = {
      {"true", RemoteValueSource::Remote, As::Bool, false, 1},
      {" On ", RemoteValueSource::Remote, As::Bool, false, 1},
      {"FALSE", RemoteValueSource::Default, As::Bool, false, 0},
      {"0", RemoteValueSource::Remote, As::Bool, false, 0},
      {"maybe", RemoteValueSource::Remote, As::Bool, true, 0},
      {"", RemoteValueSource::Static, As::Bool, false, 0},
      {"-42", RemoteValueSource::Remote, As::Long, false, -42},
      {"+7", RemoteValueSource::Remote, As::Long, false, 7},
      {"3.5", RemoteValueSource::Remote, As::Long, true, 0},
      {"three", RemoteValueSource::Remote, As::Long, true, 0},
      {"99999999999999999999", RemoteValueSource::Remote, As::Long, true, 0},
      {"", RemoteValueSource::Default, As::Long, true, 0},
      {"", RemoteValueSource::Static, As::Long, false, 0},
      {"0.15", RemoteValueSource::Default, As::Double, false, 0.15},
      {"1e3", RemoteValueSource::Remote, As::Double, false, 1000},
      {"1.5x", RemoteValueSource::Remote, As::Double, true, 0},
      {"inf", RemoteValueSource::Remote, As::Double, true, 0},
      {"", RemoteValueSource::Static, As::Double, false, 0},
  };
  for (const Case& c : cases) {
    RemoteConfigValue value(c.text, c.source);
    auto read = [&]() -> double {
      switch (c.as) {
        case As::Bool: return value.BooleanValue() ? 1 : 0;
        case As::Long: return static_cast<double>(value.LongValue());
        case As::Double: return value.DoubleValue();
      }
      // Not reached for the three kinds above; no row expects -1, so a kind added without its case
      // would fail.
      return -1;
    };
    if (c.throws) {
      EXPECT_THROW(read(), RemoteConfigValueError) << "'" << c.text << "'";
    } else {
      EXPECT_DOUBLE_EQ(read(), c.expected) << "'" << c.text << "'";
    }
    // Typed reads leave the text alone, even after one has thrown: " On " keeps its spaces.
    EXPECT_EQ(value.StringValue(), c.text);
  }
}

}  // namespace
}  // namespace tf
