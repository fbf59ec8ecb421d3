#include <gtest/gtest.h>

#include <string>

#include "platform/services/remote_config_template.h"
#include "tests/support/fuzz_regressions.h"

namespace tf {
namespace {

// Each kept input is tried as a condition expression and as a template, as the fetch reads it:
// either it is accepted and evaluates, or it is refused with a reason.
TEST(RemoteTemplateFuzzRegressionsTest, KeptInputsParseAndEvaluateOrAreRefusedWithAReason) {
  const auto files = testing::FuzzRegressions("remote_template");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string text = testing::FileBytes(file);
    std::string error;
    if (auto condition = RemoteConfigCondition::Parse(text, error))
      EXPECT_EQ(condition->Holds("install-1"), condition->Holds("install-1"));
    else
      EXPECT_FALSE(error.empty());

    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) continue;
    error.clear();
    if (auto parsed = RemoteConfigTemplate::Parse(document, error))
      parsed->Evaluate("install-1");
    else
      EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace tf
