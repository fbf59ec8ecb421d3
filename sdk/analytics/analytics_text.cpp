/*
 * Converts numbers to text and back. FormatNumberAsDevice may write a decimal comma, while
 * TryParseNumber reads only a point, so its text is for display and not for storing.
 */
#include "sdk/analytics/analytics_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/device/system_info.h"

namespace Monetization::Runtime::Analytics {

std::string FormatNumberAsDevice(double value) {
  std::string text = FormatNumber(value);
  if (auto point = text.find('.'); point != std::string::npos) text[point] = tf::SystemInfo::decimalSeparator();
  return text;
}

bool TryParseNumber(const std::string& text, double& out) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  size_t last = text.find_last_not_of(" \t\r\n");
  if (begin == std::string::npos) return false;
  const char* first = text.data() + begin;
  const char* end = text.data() + last + 1;
  if (*first == '+') ++first;  // from_chars takes no plus sign
  double value = 0;
  auto [stop, error] = std::from_chars(first, end, value);
  // The whole text must be consumed: "0,2" stops at the comma and fails instead of reading as 0.
  // from_chars also accepts "inf" and "nan", which isfinite rejects.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

double ParseOrZero(const std::string& text) {
  double value = 0;
  return TryParseNumber(text, value) ? value : 0.0;
}

}  // namespace Monetization::Runtime::Analytics
