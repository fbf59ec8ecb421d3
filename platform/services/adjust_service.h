#pragma once
// Stand-in for the Adjust attribution service: start with a configuration, events by token, ad
// revenue and third-party sharing. Once started it finds a plausible attribution for this
// installation and calls the attribution callback once, on its own worker thread, after a latency
// (later, when the device is offline: it retries until the network is back). Every call goes to
// the journal (service "Adjust"); a call the real service would refuse (before start, a malformed
// token, an ad revenue without source) is journalled as "...Rejected" with one warning.
//
// Settings (content/services.json, section "analytics"):
//   /analytics/adjust/attributionLatency  seconds from start until the attribution arrives (1.5)
//   /analytics/adjust/retrySeconds        seconds between attempts while offline (5)
//   /analytics/adjust/seed                seed of the attribution drawn (integer, 1)
//
// The service state is fresh at every engine start: not started.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tf {

enum class AdjustEnvironment { Sandbox = 0, Production = 1 };
enum class AdjustLogLevel { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };

/// Where the service says this installation came from.
struct AdjustAttribution {
  std::string trackerToken;
  std::string trackerName;
  std::string network;
  std::string campaign;
  std::string adgroup;
  std::string creative;
  std::string clickLabel;
  std::string adid;
  double costAmount = 0;
  std::string costCurrency;
  std::string costType;
};

struct AdjustConfig {
  /// The app's token: 12 letters or digits.
  std::string appToken;
  AdjustEnvironment environment = AdjustEnvironment::Sandbox;
  AdjustLogLevel logLevel = AdjustLogLevel::Info;
  /// Called on the service's worker thread when the attribution is known.
  std::function<void(const AdjustAttribution&)> attributionChanged;
};

struct AdjustEvent {
  /// The event's token: 6 letters or digits.
  std::string token;
  std::optional<double> revenue;
  std::string currency;
};

struct AdjustAdRevenue {
  /// Which mediation reported it ("applovin_max_sdk", "admob_sdk"...); required.
  std::string source;
  std::optional<double> revenue;
  std::string currency;
  std::string adRevenueNetwork;
  std::string adRevenueUnit;
  std::string adRevenuePlacement;
};

struct AdjustThirdPartySharing {
  /// Sharing on or off; absent leaves it as it was.
  std::optional<bool> enabled;
  struct Option {
    std::string partner, key, value;
  };
  std::vector<Option> granularOptions;
};

class AdjustService {
 public:
  static constexpr const char* kService = "Adjust";

  /// Starts the service; a malformed app token refuses the start with an error line, a second
  /// start is ignored with a warning. Any thread; the attribution callback comes later.
  static void Start(const AdjustConfig& config);
  /// Whether Start succeeded in this run. Any thread.
  static bool IsStarted();
  /// Tracks an event; a malformed token or a call before Start rejects it. Any thread.
  static void TrackEvent(const AdjustEvent& event);
  /// Tracks one ad impression's revenue; no source or a call before Start rejects it. Any thread.
  static void TrackAdRevenue(const AdjustAdRevenue& revenue);
  /// Tracks a third-party sharing choice; a call before Start rejects it. Any thread.
  static void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing);
  /// Whether a token is well formed: `length` letters or digits.
  static bool IsWellFormedToken(const std::string& token, size_t length);
  /// Back to the state of a fresh start (the engine does this at every start). Main thread.
  static void Reset();
};

/// "sandbox" or "production", as the journal writes it.
const char* ToString(AdjustEnvironment environment);
/// "verbose", "debug", "info"... as the journal writes it.
const char* ToString(AdjustLogLevel level);

}  // namespace tf
