#include <gtest/gtest.h>

#include "platform/engine/debug.h"
#include "platform/input/input_script.h"
#include "tests/support/fuzz_regressions.h"

namespace tf {
namespace {

// Each kept input is loaded as a pointer script: either it loads and reads back as its writer
// writes it, or one error line names the file.
TEST(InputScriptFuzzRegressionsTest, KeptInputsLoadOrAreRefusedWithTheFileNamed) {
  const auto files = testing::FuzzRegressions("input_script");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    LogCapture log;
    auto script = InputScript::Load(file);
    if (!script) {
      EXPECT_EQ(log.Count(LogType::Error, file.string()), 1);
      continue;
    }
    auto again = InputScript::FromJson(script->ToJson(), file.string());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->events, script->events);
  }
}

}  // namespace
}  // namespace tf
