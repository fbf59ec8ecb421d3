#pragma once
// The remote-configuration service as the device sees it: in-app defaults, fetching the server's
// values, activating them, and reading a key as boolean, 64-bit integer, double or text together
// with where the value came from. Every step that talks to the service is asynchronous and
// answers on the service's own thread; callers move the answer to their thread themselves.
//
// This desktop build always runs the stand-in of remote_config_stand_in.h; a port to a device
// installs its own implementation with RemoteConfigService::Use.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace tf {

/// Where a value came from. The numbering is the service's own and is relied on by callers.
enum class RemoteValueSource : std::int32_t { Static = 0, Remote = 1, Default = 2 };

/// Outcome of the last fetch. Pending until a fetch has ended.
enum class RemoteFetchStatus : std::int32_t { Success = 0, Failure = 1, Pending = 2 };

const char* ToString(RemoteValueSource source);
const char* ToString(RemoteFetchStatus status);

/// Raised by a typed read when the value's text does not parse as the type asked for.
class RemoteConfigValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One key's value, as text with its source. A static value (the key is unknown to both the
/// server and the in-app defaults) reads as false, 0, 0.0 and "".
class RemoteConfigValue {
 public:
  RemoteConfigValue() = default;
  RemoteConfigValue(std::string text, RemoteValueSource source) : text_(std::move(text)), source_(source) {}

  /// "true"/"1"/"yes"/"y"/"on" and "false"/"0"/"no"/"n"/"off"/"" in any case; else throws
  /// RemoteConfigValueError.
  bool BooleanValue() const;
  /// A decimal integer, optionally signed, within 64 bits; else throws RemoteConfigValueError.
  std::int64_t LongValue() const;
  /// A finite decimal number; else throws RemoteConfigValueError.
  double DoubleValue() const;
  /// The text as received; never throws.
  const std::string& StringValue() const { return text_; }
  RemoteValueSource Source() const { return source_; }

 private:
  std::string text_;
  RemoteValueSource source_ = RemoteValueSource::Static;
};

struct RemoteFetchInfo {
  RemoteFetchStatus lastFetchStatus = RemoteFetchStatus::Pending;
  /// Why the last fetch failed; empty unless lastFetchStatus is Failure.
  std::string failureReason;
  /// Service clock seconds of the last successful fetch; 0 when there was none.
  double fetchTime = 0;
  /// The same moment in UTC, ISO 8601, for people; empty when there was none.
  std::string fetchTimeUtc;
};

/// The end of an asynchronous step. A faulted step has an error text; a step that was abandoned
/// (the service was restarted while it ran) is not completed.
struct RemoteTaskResult {
  bool completed = true;
  bool faulted = false;
  std::string error;
};
using RemoteTaskCallback = std::function<void(const RemoteTaskResult&)>;
using RemoteActivateCallback = std::function<void(const RemoteTaskResult&, bool activated)>;

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  /// The service in use: the stand-in unless Use installed another. Any thread.
  static RemoteConfigService& Instance();
  /// Installs `service` (not owned, must outlive its use); nullptr goes back to the stand-in.
  /// Main thread, before anything uses the service.
  static void Use(RemoteConfigService* service);

  /// Replaces the in-app defaults with `defaults` (a JSON object; booleans, numbers and texts are
  /// kept as their text, other values as JSON text) as it is at the call. `done` runs on the
  /// service's thread; it is faulted, and nothing changes, when `defaults` is not an object.
  virtual void SetDefaultsAsync(const nlohmann::json& defaults, RemoteTaskCallback done) = 0;
  /// Fetches the server's values for this installation unless the last successful fetch is
  /// younger than `cacheExpirationSeconds`. Fetched values take effect only on activation.
  /// `done` runs on the service's thread, faulted when the fetch failed (see Info()).
  virtual void FetchAsync(double cacheExpirationSeconds, RemoteTaskCallback done) = 0;
  /// The last fetch's status and time. Any thread.
  virtual RemoteFetchInfo Info() const = 0;
  /// Makes the last fetched values the active ones; `activated` is false when there was nothing
  /// new to activate. `done` runs on the service's thread.
  virtual void ActivateAsync(RemoteActivateCallback done) = 0;
  /// The active value of `key`, else its in-app default, else the static value. Any thread.
  virtual RemoteConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace tf
