/*
 * Turns a parameter value into text by visiting the variant with one overload per alternative.
 */
#include "sdk/analytics/analytics_interfaces.h"

#include "sdk/analytics/analytics_text.h"

namespace Monetization::Runtime::Analytics {

std::string ToText(const AnalyticsValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& v) const { return v; }
    // Without its own overload a bool would promote to an integer and come out as "1" or "0".
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(float v) const { return FormatNumber(v); }
    std::string operator()(double v) const { return FormatNumber(v); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace Monetization::Runtime::Analytics
