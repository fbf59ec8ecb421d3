/*
 * Pins the text produced for doubles and floats, through both the string-returning formatter and
 * the in-place one, which must agree. Expected texts sit on either side of the bounds where plain
 * digits give way to an exponent. A last test feeds a sequence to the repeating formatter and
 * compares it with a fresh format at each step.
 */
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
  // 0.0001 and 1e14 are still written in full, while 0.00001 and 1e15 switch to an exponent of at
  // least two digits. The sum 0.1 + 0.05 isn't the double nearest 0.15, so it needs 17 digits to
  // read back exactly.
  for (Case c : {Case{0.2, "0.2"}, Case{0.1 + 0.05, "0.15000000000000002"}, Case{0.0025, "0.0025"},
                 Case{0.0005, "0.0005"}, Case{0.0001, "0.0001"}, Case{0.00001, "1E-05"}, Case{0.000012, "1.2E-05"},
                 Case{-60, "-60"}, Case{100000, "100000"}, Case{1e14, "100000000000000"}, Case{1e15, "1E+15"},
                 Case{1.5e20, "1.5E+20"}, Case{123456789012345678.0, "1.2345678901234568E+17"}, Case{0, "0"},
                 Case{-123.456, "-123.456"}, Case{1e-300, "1E-300"},
                 Case{-1.2345678901234567e-100, "-1.2345678901234567E-100"}, Case{-0.0, "-0"},
                 Case{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                 Case{-std::numeric_limits<double>::infinity(), "-Infinity"}}) {
    EXPECT_EQ(FormatNumber(c.value), c.text);
    EXPECT_EQ(FormatNumberText(c.value).view(), c.text) << "the in-place text is the same";
  }
}

TEST(NumberTextTest, FloatsUseTheirOwnShortestDigitsAndSevenDigitBound) {
  struct Case {
    float value;
    const char* text;
  };
  // Formatting must stay in float: 0.15f widened to double would need far more digits than "0.15".
  // Seven digits, as in 1234567, stay in full; 1e7f has eight and becomes "1E+07".
  for (Case c : {Case{0.15f, "0.15"}, Case{0.0005f, "0.0005"}, Case{1234567.0f, "1234567"}, Case{1e7f, "1E+07"},
                 Case{0.00001f, "1E-05"}, Case{-3.4028235e38f, "-3.4028235E+38"}, Case{-2.5f, "-2.5"}}) {
    EXPECT_EQ(FormatNumber(c.value), c.text);
    EXPECT_EQ(FormatNumberText(c.value).view(), c.text) << "the in-place text is the same";
  }
}

TEST(NumberTextTest, ARepeatedNumberIsTextedAgainOnlyWhenItChanges) {
  RepeatedNumberText text;
  // Repeats, a change and back, and values equal as numbers but not as texts.
  for (float value : {0.98099995f, 0.98099995f, 80.9352f, 0.98099995f, 0.0f, -0.0f, -0.0f, 1e7f,
                      std::numeric_limits<float>::quiet_NaN(), 1e7f}) {
    // Comparing with == alone would fail here: 0.0f equals -0.0f, yet their texts are "0" and
    // "-0".
    EXPECT_EQ(text.Of(value), FormatNumber(value)) << value;
  }
}

}  // namespace
}  // namespace Monetization
