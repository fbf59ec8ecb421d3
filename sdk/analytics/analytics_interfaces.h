#pragma once
// The roles an analytics network can play, and the general event model: a name and named
// parameters of any type, kept in the order they were given.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "sdk/ads/ad_types.h"

namespace Monetization::Runtime::Analytics {

/// One parameter value; std::monostate is an absent value.
using AnalyticsValue = std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t, float, double>;
/// Named parameters in enumeration order.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

/// The value's text form: texts as they are, "True"/"False", numbers by FormatNumber, "" absent.
std::string ToText(const AnalyticsValue& value);

class IAnalyticsInitialization {
 public:
  virtual ~IAnalyticsInitialization() = default;
  /// Starts the network; returns at once, readiness may come later. Main thread.
  virtual void Initialize() = 0;
  /// Whether the network is ready. Any thread.
  virtual bool IsInitialized() const = 0;
};

class IAnalyticsEventsService {
 public:
  virtual ~IAnalyticsEventsService() = default;
  /// Sends a parameterless event. Main thread.
  virtual void SendEvent(const std::string& name) = 0;
  /// Sends an event with named parameters. Main thread.
  virtual void SendEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

class IAnalyticsAdRevenueService {
 public:
  virtual ~IAnalyticsAdRevenueService() = default;
  /// Reports one paid impression. Any thread (the ad service's callback thread).
  virtual void ReportAdRevenue(AdRevenueInfo adRevenueInfo) = 0;
};

}  // namespace Monetization::Runtime::Analytics
