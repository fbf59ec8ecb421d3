#include <gtest/gtest.h>

#include <string>

#include "game/flow/solution.h"
#include "tests/support/fuzz_regressions.h"

namespace {

// Each kept input is read as a solution file: either it reads, or the one error line names the
// file and says what is wrong.
TEST(SolutionFuzzRegressionsTest, KeptInputsReadOrAreRefusedWithTheFileNamed) {
  const auto files = tf::testing::FuzzRegressions("solution");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::string error;
    if (!Solution::Read(file, error)) {
      EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    }
  }
}

}  // namespace
