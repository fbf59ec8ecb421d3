#pragma once
// Number texts as analytics sends and stores them: the shortest text that reads back as the same
// number ("0.2", "1E-05"), with a decimal point for stored sums and log lines, or the device's own
// separator where a sum is shown to a service as the device writes it; and the lenient reading
// of stored sums.

#include <string>

#include "sdk/core/number_text.h"

namespace Monetization::Runtime::Analytics {

/// The shortest round-trip text of `value`: "0.2", "0.15000000000000002", "1E-05", "NaN"; the
/// core's rule, shared with the ads code's revenue lines.
using Monetization::FormatNumber;
/// FormatNumber with the device's decimal separator: "0,2" on a German device.
std::string FormatNumberAsDevice(double value);
/// Reads a decimal text (surrounding spaces allowed, a decimal point, an exponent); false when
/// the whole text is not one finite number, `out` untouched then.
bool TryParseNumber(const std::string& text, double& out);
/// The stored-sum rule: the parsed text, or 0 when it is not a number.
double ParseOrZero(const std::string& text);

}  // namespace Monetization::Runtime::Analytics
