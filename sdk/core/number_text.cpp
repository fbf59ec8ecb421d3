#include "sdk/core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Monetization {
namespace {

// `fullDigits`: up to this many digits before the point (or as many as the value has, if more)
// the number is written out in full; from 1E-05 down it is always scientific. The exponent has
// a sign and at least two digits, as the texts already stored on devices do.
template <class T>
std::string Shortest(T value, int fullDigits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0";
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific).ptr;
  std::string text(buffer, end);  // "d.ddde-XX": the shortest round-trip digits
  size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + (e > 1 ? text.substr(2, e - 2) : "");
  int exponent = std::atoi(text.c_str() + e + 1);
  int scale = exponent + 1;  // digits before the point
  int count = static_cast<int>(digits.size());
  if (scale > std::max(count, fullDigits) || scale < -3) {
    std::string power = std::to_string(std::abs(exponent));
    if (power.size() < 2) power.insert(0, "0");
    return sign + digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + (exponent < 0 ? "E-" : "E+") + power;
  }
  if (scale <= 0) return sign + "0." + std::string(-scale, '0') + digits;
  if (scale >= count) return sign + digits + std::string(scale - count, '0');
  return sign + digits.substr(0, scale) + "." + digits.substr(scale);
}

}  // namespace

std::string FormatNumber(double value) { return Shortest(value, 15); }
std::string FormatNumber(float value) { return Shortest(value, 7); }

}  // namespace Monetization
