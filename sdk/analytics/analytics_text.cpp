#include "sdk/analytics/analytics_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/device/system_info.h"

namespace Monetization::Runtime::Analytics {
namespace {

template <class T>
std::string Shortest(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, error == std::errc() ? end : buffer);
  // Exponents are written "E-05", as the texts already stored on devices are.
  if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
  return text;
}

}  // namespace

std::string FormatNumber(double value) { return Shortest(value); }
std::string FormatNumber(float value) { return Shortest(value); }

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
  if (error != std::errc() || stop != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

double ParseOrZero(const std::string& text) {
  double value = 0;
  return TryParseNumber(text, value) ? value : 0.0;
}

}  // namespace Monetization::Runtime::Analytics
