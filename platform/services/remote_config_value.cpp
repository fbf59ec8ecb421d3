/*
 * Converts a configuration value's text to a boolean, integer or double anew on each call, and
 * names the source and fetch status enums. The conversions work on a trimmed copy that must match
 * as a whole; other text throws RemoteConfigValueError quoting the untrimmed original.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/services/remote_config_service.h"

namespace tf {

const char* ToString(RemoteValueSource source) {
  switch (source) {
    case RemoteValueSource::Static: return "Static";
    case RemoteValueSource::Remote: return "Remote";
    case RemoteValueSource::Default: return "Default";
  }
  return "Unknown";
}

const char* ToString(RemoteFetchStatus status) {
  switch (status) {
    case RemoteFetchStatus::Success: return "Success";
    case RemoteFetchStatus::Failure: return "Failure";
    case RemoteFetchStatus::Pending: return "Pending";
  }
  return "Unknown";
}

namespace {

// For all-space text the two searches cross, begin at the end and end at the start, so the
// comparison yields an empty string.
std::string Trimmed(const std::string& text) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  auto begin = std::find_if(text.begin(), text.end(), notSpace);
  auto end = std::find_if(text.rbegin(), text.rend(), notSpace).base();
  return begin < end ? std::string(begin, end) : std::string();
}

[[noreturn]] void Unparsable(const std::string& text, const char* type) {
  throw RemoteConfigValueError("[RemoteConfig] value '" + text + "' cannot be converted to " + type);
}

}  // namespace

bool RemoteConfigValue::BooleanValue() const {
  std::string t = Trimmed(text_);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "true" || t == "1" || t == "yes" || t == "y" || t == "on") return true;
  // Blank text is false whatever the source, while the number conversions accept only a Static
  // empty text.
  if (t == "false" || t == "0" || t == "no" || t == "n" || t == "off" || t.empty()) return false;
  Unparsable(text_, "a boolean");
}

std::int64_t RemoteConfigValue::LongValue() const {
  if (source_ == RemoteValueSource::Static && text_.empty()) return 0;
  std::string t = Trimmed(text_);
  // from_chars rejects a leading '+', so "+5" is read from the '5'; a lone "+" stays and fails.
  const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
  // The end test rejects "12abc" and "3.0", where parsing stops early; ec reports overflow.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) Unparsable(text_, "a 64-bit integer");
  return value;
}

double RemoteConfigValue::DoubleValue() const {
  if (source_ == RemoteValueSource::Static && text_.empty()) return 0.0;
  std::string t = Trimmed(text_);
  const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
  double value = 0;
  auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
  // from_chars accepts "inf" and "nan", so only isfinite turns them away.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
    Unparsable(text_, "a double");
  return value;
}

}  // namespace tf
