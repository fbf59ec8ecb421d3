#pragma once
// The platform's default number text, shared by every library that prints or sends numbers:
// the shortest digits that read back as the same number, written out in full with a decimal
// point, and in scientific form ("1E-05", "1E+15") only for very small or very large values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Monetization {

/// A number's text held in place, for lines written often enough that a string each would
/// show (the longest text, a negative double in scientific form, takes 24 characters).
struct NumberText {
  char chars[32];
  std::size_t size = 0;
  std::string_view view() const { return {chars, size}; }
};

/// The shortest round-trip text of `value`: "0.2", "0.15000000000000002", "0.0005", "1E-05",
/// "100000", "1E+15", "NaN", "Infinity". Any thread.
std::string FormatNumber(double value);
/// The same for a 32-bit float, whose full form stops at 7 digits: 0.15f gives "0.15", 1e7f
/// gives "1E+07". Any thread.
std::string FormatNumber(float value);
/// The same texts without taking memory. Any thread.
NumberText FormatNumberText(double value);
NumberText FormatNumberText(float value);

/// The text of a float written again and again, made only when the value changes (down to the
/// bit: 0 and -0 differ): for figures logged every frame that mostly hold still. One thread.
class RepeatedNumberText {
 public:
  /// FormatNumber(value), as a view that holds until the next call.
  std::string_view Of(float value);

 private:
  std::uint32_t bits_ = 0;
  bool made_ = false;
  NumberText text_;
};

}  // namespace Monetization
