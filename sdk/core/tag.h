#pragma once
// Tag: the area an SDK log line belongs to; printed by name in front of every line.

#include <cstdint>
#include <string>

namespace Monetization {

enum class Tag : std::int32_t {
  SDK = 0,
  Admob = 1,
  Applovin = 2,
  Consent = 3,
  Firebase = 4,
  Adjust = 5,
  Appmetrica = 6,
  GameAnalytics = 7,
  CustomEvent = 8,
  // 9 is reserved.
  InAppReview = 10,
  Dispatcher = 11,
  AppCycle = 12,
};

/// The enumerator's name ("SDK", "Admob"); the decimal value for a value without a name.
std::string TagName(Tag tag);

}  // namespace Monetization
