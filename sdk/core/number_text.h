#pragma once
// The platform's default number text, shared by every library that prints or sends numbers:
// the shortest digits that read back as the same number, written out in full with a decimal
// point, and in scientific form ("1E-05", "1E+15") only for very small or very large values.

#include <string>

namespace Monetization {

/// The shortest round-trip text of `value`: "0.2", "0.15000000000000002", "0.0005", "1E-05",
/// "100000", "1E+15", "NaN", "Infinity". Any thread.
std::string FormatNumber(double value);
/// The same for a 32-bit float, whose full form stops at 7 digits: 0.15f gives "0.15", 1e7f
/// gives "1E+07". Any thread.
std::string FormatNumber(float value);

}  // namespace Monetization
