#include "sdk/core/number_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Monetization {
namespace {

TEST(NumberTextTest, ShortestDigitsInFullUntilTheScientificBounds) {
  struct Case {
    double value;
    const char* text;
  };
  for (Case c : {Case{0.2, "0.2"}, Case{0.1 + 0.05, "0.15000000000000002"}, Case{0.0025, "0.0025"},
                 Case{0.0005, "0.0005"}, Case{0.0001, "0.0001"}, Case{0.00001, "1E-05"}, Case{0.000012, "1.2E-05"},
                 Case{-60, "-60"}, Case{100000, "100000"}, Case{1e14, "100000000000000"}, Case{1e15, "1E+15"},
                 Case{1.5e20, "1.5E+20"}, Case{123456789012345678.0, "1.2345678901234568E+17"}, Case{0, "0"},
                 Case{-0.0, "-0"}, Case{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                 Case{-std::numeric_limits<double>::infinity(), "-Infinity"}}) {
    EXPECT_EQ(FormatNumber(c.value), c.text);
  }
}

TEST(NumberTextTest, FloatsUseTheirOwnShortestDigitsAndSevenDigitBound) {
  struct Case {
    float value;
    const char* text;
  };
  for (Case c : {Case{0.15f, "0.15"}, Case{0.0005f, "0.0005"}, Case{1234567.0f, "1234567"}, Case{1e7f, "1E+07"},
                 Case{0.00001f, "1E-05"}}) {
    EXPECT_EQ(FormatNumber(c.value), c.text);
  }
}

}  // namespace
}  // namespace Monetization
