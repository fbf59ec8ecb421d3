/*
 * Imitates an attribution service inside the process: calls are checked, written to the journal as
 * accepted or rejected, and a made-up attribution is delivered later on a worker thread. Start is
 * the gate: it marks the shared state as started and posts the first attribution attempt, while
 * the tracking calls are refused until then. One mutex guards the state, and each function copies
 * what it needs under the lock and lets go before logging, journalling or calling back. A
 * generation number, raised by Reset, ties posted work to the run that posted it, so attempts left
 * from an earlier run end quietly.
 */
#include "platform/services/adjust_service.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/engine/random.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/services/journal.h"
#include "platform/services/service_clock.h"
#include "platform/services/service_settings.h"

namespace tf {
namespace {

struct State {
  std::mutex mutex;
  bool started = false;
  AdjustLogLevel logLevel = AdjustLogLevel::Info;
  // Raised by Reset and never set back, so a number captured by posted work matches only while no
  // Reset has happened since.
  std::uint64_t generation = 0;
};
// Built on first use, so it is ready whatever order the static objects of the program are
// initialised in.
State& S() {
  static State state;
  return state;
}
ServiceWorker& Worker() {
  static ServiceWorker worker("Adjust");
  return worker;
}

// A stream of its own, so the attribution repeats for a seed and the game's stream is untouched.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : random_(seed) {}
  std::uint64_t Next() { return random_.Next(); }
  // `n` must not be zero, since it is the divisor; the result lies in 0 to n - 1.
  size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
  std::string Text(size_t length, std::string_view alphabet) {
    std::string out;
    for (size_t i = 0; i < length; ++i) out += alphabet[Below(alphabet.size())];
    return out;
  }

 private:
  SplitMix64 random_;
};

// The order of the draws is part of the result: adding, removing or moving one changes every later
// field for the same seed.
AdjustAttribution DrawAttribution(std::uint64_t seed) {
  Draw draw(seed);
  // "Organic" is listed twice on purpose of weight: two of the six slots give it about one draw in
  // three.
  constexpr std::array kNetworks = {"Organic", "Organic", "Search Campaign", "Social Installs", "Video Network",
                                    "Cross Promotion"};
  constexpr std::array kCampaigns = {"puzzle_launch", "casual_us", "levels_tier1", "retarget_lapsed"};
  constexpr std::array kCreatives = {"video_ear_15s", "playable_tooth", "banner_hair"};
  AdjustAttribution a;
  a.trackerToken = draw.Text(6, "abcdefghijklmnopqrstuvwxyz0123456789");
  a.network = kNetworks[draw.Below(kNetworks.size())];
  // Drawn before the organic exit, so organic installations carry an adid too.
  a.adid = draw.Text(32, "0123456789abcdef");
  // An organic installation has no campaign, adgroup, creative or cost; those fields keep their
  // defaults.
  if (a.network == std::string("Organic")) {
    a.trackerName = "Organic";
    return a;
  }
  a.campaign = kCampaigns[draw.Below(kCampaigns.size())];
  // Below(9) gives 0 to 8, so the names run from group_1 to group_9.
  a.adgroup = "group_" + std::to_string(1 + draw.Below(9));
  a.creative = kCreatives[draw.Below(kCreatives.size())];
  a.trackerName = a.network + "::" + a.campaign + "::" + a.adgroup + "::" + a.creative;
  a.costType = "CPI";
  a.costCurrency = "USD";
  a.costAmount = static_cast<double>(5 + draw.Below(145)) / 100.0;  // 0.05 to 1.49 per install
  return a;
}

nlohmann::json ToJson(const AdjustAttribution& a) {
  return {{"trackerToken", a.trackerToken}, {"trackerName", a.trackerName}, {"network", a.network},
          {"campaign", a.campaign},         {"adgroup", a.adgroup},         {"creative", a.creative},
          {"clickLabel", a.clickLabel},     {"adid", a.adid},               {"costAmount", a.costAmount},
          {"costCurrency", a.costCurrency}, {"costType", a.costType}};
}

// An absent, infinite or NaN amount becomes JSON null, which keeps it distinct from a real revenue
// of 0.
nlohmann::json Amount(const std::optional<double>& value) {
  return value && std::isfinite(*value) ? nlohmann::json(*value) : nlohmann::json();
}

// Lines of the service's own log, shown when the configured level lets them through.
void ServiceLog(AdjustLogLevel level, const std::string& text) {
  // Copied under the lock, which is released before the line is logged. The mutex is not
  // recursive, so no caller may hold it here.
  AdjustLogLevel configured;
  {
    std::lock_guard lock(S().mutex);
    configured = S().logLevel;
  }
  // Levels compare by their numeric order: with Info (3) configured, a Debug (2) line is dropped
  // and a Warn (4) line passes.
  if (configured == AdjustLogLevel::Suppress || level < configured) return;
  std::string line = "Adjust: " + text;
  if (level >= AdjustLogLevel::Error) Debug::LogError(line);
  else if (level == AdjustLogLevel::Warn) Debug::LogWarning(line);
  else Debug::Log(line);
}

// Warns directly instead of through ServiceLog, so a rejection shows even when the configured
// level is Suppress. The journal entry takes the call's name plus a suffix, for example
// "TrackEventRejected", and keeps the original payload beside the reason.
void Reject(const std::string& call, const std::string& name, nlohmann::json payload, const std::string& why) {
  Debug::LogWarning("Adjust: " + call + (name.empty() ? "" : " \"" + name + "\"") + " rejected: " + why);
  payload["rejected"] = why;
  Journal::Append(AdjustService::kService, call + "Rejected", name, std::move(payload));
}

bool Started() {
  std::lock_guard lock(S().mutex);
  return S().started;
}
constexpr const char* kNotStarted = "Adjust has not been started";

// One attempt to reach the attribution server; offline it tries again later, as the real one does.
void RequestAttribution(std::uint64_t generation, std::uint64_t seed,
                        std::function<void(const AdjustAttribution&)> callback) {
  {
    // Checked at each attempt, so a retry chain begun before a Reset stops here, with no journal
    // entry and no callback.
    std::lock_guard lock(S().mutex);
    if (S().generation != generation) return;
  }
  if (ServiceSettings::Offline()) {
    // Read again at each offline attempt. The seed is passed on unchanged, so waiting for the
    // network does not alter which attribution is drawn.
    double retry = ServiceSettings::Value<double>("/analytics/adjust/retrySeconds", 5.0);
    Worker().Post(retry, [=] { RequestAttribution(generation, seed, callback); });
    return;
  }
  AdjustAttribution attribution = DrawAttribution(seed);
  Journal::Append(AdjustService::kService, "Attribution", attribution.network, ToJson(attribution));
  ServiceLog(AdjustLogLevel::Info, "attribution: " + attribution.trackerName);
  // The callback is optional; without one the attribution is still journalled and logged.
  if (callback) callback(attribution);
}

class AdjustModule final : public EngineModule {
 public:
  AdjustModule() : EngineModule(0, PhasesOf<AdjustModule>()) {}
  void Startup() override { AdjustService::Reset(); }
};
AdjustModule module;

}  // namespace

const char* ToString(AdjustEnvironment environment) {
  return environment == AdjustEnvironment::Production ? "production" : "sandbox";
}

const char* ToString(AdjustLogLevel level) {
  switch (level) {
    case AdjustLogLevel::Verbose: return "verbose";
    case AdjustLogLevel::Debug: return "debug";
    case AdjustLogLevel::Info: return "info";
    case AdjustLogLevel::Warn: return "warn";
    case AdjustLogLevel::Error: return "error";
    case AdjustLogLevel::Assert: return "assert";
    case AdjustLogLevel::Suppress: return "suppress";
  }
  // Reached only by a value outside the enumeration, such as one cast from an integer.
  return "info";
}

bool AdjustService::IsWellFormedToken(const std::string& token, size_t length) {
  if (token.size() != length) return false;
  // Taken as unsigned char because std::isalnum is undefined for negative values, which a plain
  // char may hold for non-ASCII bytes.
  for (unsigned char c : token)
    if (!std::isalnum(c)) return false;
  return true;
}

void AdjustService::Start(const AdjustConfig& config) {
  // Built before the checks so that a refused start is journalled with the same configuration
  // fields as an accepted one.
  nlohmann::json payload{{"appToken", config.appToken},
                         {"environment", ToString(config.environment)},
                         {"logLevel", ToString(config.logLevel)}};
  // Comes before the state is touched: a malformed token leaves the service not started, and a
  // later Start can still succeed.
  if (!IsWellFormedToken(config.appToken, 12)) {
    Debug::LogError("Adjust: malformed app token \"" + config.appToken + "\" (12 letters or digits expected); not started");
    payload["rejected"] = "malformed app token";
    Journal::Append(kService, "StartRejected", "", std::move(payload));
    return;
  }
  std::uint64_t generation;
  bool again;
  {
    std::lock_guard lock(S().mutex);
    // Test and set happen under one lock, so of two simultaneous starts only one wins. The loser
    // changes nothing: the first log level and callback stay in force.
    again = S().started;
    if (!again) {
      S().started = true;
      S().logLevel = config.logLevel;
    }
    generation = S().generation;
  }
  if (again) return Reject("Start", "", std::move(payload), "already started; the second start is ignored");
  Journal::Append(kService, "Start", "", std::move(payload));
  if (config.environment == AdjustEnvironment::Sandbox)
    ServiceLog(AdjustLogLevel::Warn, "running in the sandbox environment; use production for a release");
  auto seed = ServiceSettings::Value<std::uint64_t>("/analytics/adjust/seed", 1);
  double latency = ServiceSettings::Value<double>("/analytics/adjust/attributionLatency", 1.5);
  // The callback is copied into the task because `config` is only a reference and may be gone when
  // the latency has passed.
  Worker().Post(latency, [generation, seed, callback = config.attributionChanged] {
    RequestAttribution(generation, seed, callback);
  });
}

bool AdjustService::IsStarted() { return Started(); }

void AdjustService::TrackEvent(const AdjustEvent& event) {
  nlohmann::json payload{{"revenue", Amount(event.revenue)}, {"currency", event.currency}};
  // The token is tested before the started state, so a malformed token sent before Start is
  // reported as malformed.
  if (!IsWellFormedToken(event.token, 6))
    return Reject("TrackEvent", event.token, std::move(payload), "malformed event token (6 letters or digits expected)");
  if (!Started()) return Reject("TrackEvent", event.token, std::move(payload), kNotStarted);
  Journal::Append(kService, "TrackEvent", event.token, std::move(payload));
  ServiceLog(AdjustLogLevel::Debug, "event tracked: " + event.token);
}

void AdjustService::TrackAdRevenue(const AdjustAdRevenue& revenue) {
  nlohmann::json payload{{"revenue", Amount(revenue.revenue)},
                         {"currency", revenue.currency},
                         {"adRevenueNetwork", revenue.adRevenueNetwork},
                         {"adRevenueUnit", revenue.adRevenueUnit},
                         {"adRevenuePlacement", revenue.adRevenuePlacement}};
  // The source serves as the journal entry's name, not as a payload field.
  if (revenue.source.empty()) return Reject("TrackAdRevenue", "", std::move(payload), "the ad revenue source is missing");
  if (!Started()) return Reject("TrackAdRevenue", revenue.source, std::move(payload), kNotStarted);
  Journal::Append(kService, "TrackAdRevenue", revenue.source, std::move(payload));
}

void AdjustService::TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) {
  // Made an array explicitly, so a choice without options is written as an empty list and not as
  // null.
  nlohmann::json options = nlohmann::json::array();
  for (const auto& o : sharing.granularOptions)
    options.push_back({{"partner", o.partner}, {"key", o.key}, {"value", o.value}});
  // An absent choice is written as null, distinct from false, which turns sharing off.
  nlohmann::json payload{{"enabled", sharing.enabled ? nlohmann::json(*sharing.enabled) : nlohmann::json()},
                         {"granularOptions", std::move(options)}};
  if (!Started()) return Reject("TrackThirdPartySharing", "", std::move(payload), kNotStarted);
  Journal::Append(kService, "TrackThirdPartySharing", "", std::move(payload));
}

void AdjustService::Reset() {
  std::lock_guard lock(S().mutex);
  S().started = false;
  S().logLevel = AdjustLogLevel::Info;
  // Work already posted is not withdrawn; the new number makes it give up when it runs.
  ++S().generation;
}

}  // namespace tf
