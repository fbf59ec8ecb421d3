#include "sdk/core/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Monetization {
namespace {

class TextWriter {
 public:
  explicit TextWriter(NumberText& text) : text_(text) {}
  void Put(char c) { text_.chars[text_.size++] = c; }
  void Put(std::string_view s) {
    std::memcpy(text_.chars + text_.size, s.data(), s.size());
    text_.size += s.size();
  }
  void Zeros(int count) {
    for (int i = 0; i < count; ++i) Put('0');
  }

 private:
  NumberText& text_;
};

// `fullDigits`: up to this many digits before the point (or as many as the value has, if more)
// the number is written out in full; from 1E-05 down it is always scientific. The exponent has
// a sign and at least two digits, as the texts already stored on devices do.
template <class T>
NumberText Shortest(T value, int fullDigits) {
  NumberText text;
  TextWriter out(text);
  if (std::isnan(value)) {
    out.Put("NaN");
    return text;
  }
  if (std::isinf(value)) {
    out.Put(value > 0 ? "Infinity" : "-Infinity");
    return text;
  }
  if (std::signbit(value)) out.Put('-');
  if (value == 0) {
    out.Put('0');
    return text;
  }
  // "d.ddde-XX" (or "de+XX"): the shortest round-trip digits and the power of ten.
  char buffer[48];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific).ptr;
  const char* e = std::find(static_cast<const char*>(buffer), end, 'e');
  char digitChars[24];
  int count = 0;
  digitChars[count++] = buffer[0];
  for (const char* p = buffer + 2; p < e; ++p) digitChars[count++] = *p;
  const std::string_view digits(digitChars, static_cast<size_t>(count));
  int power = 0;
  std::from_chars(e + 2, end, power);
  const int exponent = e[1] == '-' ? -power : power;
  const int scale = exponent + 1;  // digits before the point
  if (scale > std::max(count, fullDigits) || scale < -3) {
    out.Put(digits[0]);
    if (count > 1) {
      out.Put('.');
      out.Put(digits.substr(1));
    }
    out.Put(exponent < 0 ? "E-" : "E+");
    if (power < 10) out.Put('0');
    text.size = static_cast<size_t>(std::to_chars(text.chars + text.size, text.chars + sizeof text.chars, power).ptr -
                                    text.chars);
  } else if (scale <= 0) {
    out.Put("0.");
    out.Zeros(-scale);
    out.Put(digits);
  } else if (scale >= count) {
    out.Put(digits);
    out.Zeros(scale - count);
  } else {
    out.Put(digits.substr(0, static_cast<size_t>(scale)));
    out.Put('.');
    out.Put(digits.substr(static_cast<size_t>(scale)));
  }
  return text;
}

}  // namespace

NumberText FormatNumberText(double value) { return Shortest(value, 15); }
NumberText FormatNumberText(float value) { return Shortest(value, 7); }
std::string FormatNumber(double value) { return std::string(FormatNumberText(value).view()); }
std::string FormatNumber(float value) { return std::string(FormatNumberText(value).view()); }

std::string_view RepeatedNumberText::Of(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  if (!made_ || bits != bits_) {
    text_ = FormatNumberText(value);
    bits_ = bits;
    made_ = true;
  }
  return text_.view();
}

}  // namespace Monetization
