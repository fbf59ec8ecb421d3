/*
 * Plays a remote-configuration service inside the process and hands it out unless another
 * implementation is installed. Each asynchronous call notes the generation number on the caller's
 * thread and posts a step to the worker; the step compares the number under the mutex, changes the
 * shared state, and after unlocking writes the journal and runs the callback. Values move one way:
 * a fetch evaluates the template into a waiting set, activation moves that set into the active one
 * and stores it on disk, and reads look at the active set before the in-app defaults. A reset
 * raises the number, so steps begun earlier change nothing.
 */
#include "platform/services/remote_config_stand_in.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/engine/random.h"
#include "platform/engine/application.h"
#include "platform/engine/bounded_json.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/services/bounded_http_get.h"
#include "platform/services/journal.h"
#include "platform/services/remote_config_template.h"
#include "platform/services/service_settings.h"

namespace tf {
namespace {

constexpr const char* kService = "RemoteConfig";
std::atomic<RemoteConfigService*> installed{nullptr};

double Setting(const char* member, double fallback) {
  return ServiceSettings::Value<double>(std::string("/remoteConfig/") + member, fallback);
}

std::string UtcNow() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  // gmtime_r fills the caller's struct, where gmtime would return one shared between threads. A
  // four-digit year gives 20 characters and a terminating zero, well within the buffer.
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

// A text is taken without its JSON quotes; everything else keeps its JSON spelling, so true
// becomes "true" and 1.5 becomes "1.5".
std::string AsText(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

nlohmann::json AsJson(const std::map<std::string, std::string>& values) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [k, v] : values) out[k] = v;
  return out;
}

// The template's text from a file or an http:// address; false and `reason` when unreachable.
bool ReadTemplate(const std::string& source, std::string& text, std::string& reason) {
  // rfind at position 0 tests the start only. Without this branch an https address would fall
  // through to the file branch and be reported as an unreadable file.
  if (source.rfind("https://", 0) == 0) {
    reason = source + ": https is not available in this build, use http:// or a file";
    return false;
  }
  if (source.rfind("http://", 0) == 0) {
    BoundedHttpLimits limits;
    limits.deadlineSeconds = Setting("httpTimeout", 5.0);
    BoundedHttpResult answer = BoundedHttpGet(source, limits);
    if (!answer.ok) {
      reason = source + ": " + answer.error;
      return false;
    }
    // An answer that arrived may still be an error page, so the body is used as a template only
    // with status 200.
    if (answer.status != 200) {
      reason = source + ": HTTP " + std::to_string(answer.status);
      return false;
    }
    text = std::move(answer.body);
    return true;
  }
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    reason = source + ": cannot be read";
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// What this installation receives from the server; nullopt and `reason` when the fetch fails.
std::optional<std::map<std::string, std::string>> DownloadValues(const std::string& source, const std::string& id,
                                                                 std::string& reason) {
  std::string text;
  if (!ReadTemplate(source, text, reason)) return std::nullopt;
  // With exceptions switched off, malformed text gives a discarded value, which becomes an
  // ordinary fetch failure instead of an exception on the worker thread.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    reason = source + ": not JSON";
    return std::nullopt;
  }
  std::string error;
  auto parsed = RemoteConfigTemplate::Parse(document, error);
  if (!parsed) {
    reason = source + ": " + error;
    return std::nullopt;
  }
  return parsed->Evaluate(id);
}

// Fresh state at every engine start, as a freshly launched app finds the service.
class RemoteConfigModule final : public EngineModule {
 public:
  RemoteConfigModule() : EngineModule(0, PhasesOf<RemoteConfigModule>()) {}
  void Startup() override { RemoteConfigStandIn::Instance().Reset(); }
};
RemoteConfigModule module;

}  // namespace

RemoteConfigService& RemoteConfigService::Instance() {
  // Loaded once into a local, so the null test and the dereference see the same pointer even if
  // Use runs in between.
  RemoteConfigService* service = installed.load();
  return service ? *service : RemoteConfigStandIn::Instance();
}

void RemoteConfigService::Use(RemoteConfigService* service) { installed.store(service); }

RemoteConfigStandIn::RemoteConfigStandIn() = default;

RemoteConfigStandIn& RemoteConfigStandIn::Instance() {
  static RemoteConfigStandIn instance;
  return instance;
}

void RemoteConfigStandIn::UseTemplate(const std::string& fileOrUrl) {
  ServiceSettings::Override("/remoteConfig/template", fileOrUrl);
}

std::uint64_t RemoteConfigStandIn::NextRandom() {
  // Seeded at the first draw after a reset, so the same seed and the same order of draws give the
  // same numbers again.
  if (!random_) random_.emplace(static_cast<std::uint64_t>(Setting("seed", 1)));
  return random_->Next();
}

// Looks in turn at the setting, the id in memory, the stored file, and last draws a new one. It
// locks mutex_ itself, so no caller may hold it.
std::string RemoteConfigStandIn::InstallationId() {
  // A configured id is neither cached nor written to the file, so the device's own id is untouched
  // by it.
  std::string fixed = ServiceSettings::Value<std::string>("/remoteConfig/installationId", "");
  if (!fixed.empty()) return fixed;
  std::lock_guard lock(mutex_);
  if (!installationId_.empty()) return installationId_;
  const auto& dataDir = Application::persistentDataPath();
  std::filesystem::path file = dataDir / "installation_id";
  if (!dataDir.empty()) {
    std::ifstream in(file);
    std::string stored;
    // An empty first line counts as no id; a new one is then drawn and written over the file.
    if (in && std::getline(in, stored) && !stored.empty()) return installationId_ = stored;
  }
  // Lower-case hex like the ids real installations carry; from the stand-in's own generator so
  // headless runs on a fresh data folder repeat exactly.
  char text[33];
  // Two 64-bit draws of 16 digits each make 32 characters, and the 33rd holds the terminating
  // zero. Zero padding keeps the length fixed for small draws.
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(NextRandom()),
                static_cast<unsigned long long>(NextRandom()));
  installationId_ = text;
  if (!dataDir.empty()) {
    std::ofstream out(file, std::ios::trunc);
    out << installationId_ << "\n";
    // A failed write does not fail the call: the id stays in memory and serves until the next
    // Reset.
    if (!out) Debug::LogWarning("RemoteConfig: cannot store the installation id in " + file.string());
  }
  return installationId_;
}

void RemoteConfigStandIn::SetDefaultsAsync(const nlohmann::json& defaults, RemoteTaskCallback done) {
  // Converted on the caller's thread, so later changes to `defaults` do not reach the step. An
  // empty optional marks a non-object, which the worker reports as a fault; an empty object is
  // valid and clears the defaults.
  std::optional<std::map<std::string, std::string>> values;
  if (defaults.is_object()) {
    values.emplace();
    for (const auto& [key, value] : defaults.items()) (*values)[key] = AsText(value);
  }
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    generation = generation_;
  }
  worker_.Post(Setting("defaultsLatency", 0.05), [this, values = std::move(values), generation, done = std::move(done)] {
    RemoteTaskResult result;
    {
      std::lock_guard lock(mutex_);
      // A reset came after the call, so the state belongs to a newer start: the step leaves it
      // alone and reports itself as not completed, without a fault.
      if (generation != generation_) {
        result.completed = false;
      } else if (!values) {
        result.faulted = true;
        result.error = "the in-app defaults must be an object of key and value";
      } else {
        defaults_ = *values;
      }
    }
    Journal::Append(kService, "SetDefaults", "",
                    {{"count", values ? values->size() : 0}, {"faulted", result.faulted}, {"error", result.error}});
    // Called with mutex_ released, so the callback may read values or start the next step without
    // deadlock.
    if (done) done(result);
  });
}

void RemoteConfigStandIn::FetchAsync(double cacheExpirationSeconds, RemoteTaskCallback done) {
  std::string source = ServiceSettings::Value<std::string>("/remoteConfig/template", "");
  if (source.empty()) source = (Application::contentPath() / "remote_config.json").string();
  // Must come before the lock below, because InstallationId takes the same mutex.
  std::string id = InstallationId();
  std::uint64_t generation;
  bool cached, simulatedFailure = false;
  {
    std::lock_guard lock(mutex_);
    generation = generation_;
    // Decided at the call, not when the step runs. With an expiration of 60, a fetch 59 seconds
    // old is served from the cache and one 60 seconds old is not; 0 goes to the server. After a
    // failed fetch the status alone rules the cache out.
    cached = info_.lastFetchStatus == RemoteFetchStatus::Success && info_.fetchTime > 0 &&
             ServiceClock::Now() - info_.fetchTime < cacheExpirationSeconds;
    double failureRate = Setting("failureRate", 0.0);
    // The top 53 bits over 2^53 give a number from 0 up to but not including 1. A draw of 2^62
    // becomes 2^51 / 2^53 = 0.25, which fails at a rate of 0.3 and passes at 0.25. A rate of 0 or
    // a cached answer draws nothing and leaves the random sequence where it was.
    if (!cached && failureRate > 0)
      simulatedFailure = static_cast<double>(NextRandom() >> 11) / 9007199254740992.0 < failureRate;
  }
  double latency = cached ? Setting("cachedFetchLatency", 0.05) : Setting("fetchLatency", 0.6);
  worker_.Post(latency, [this, source, id, generation, cached, simulatedFailure, cacheExpirationSeconds,
                         done = std::move(done)] {
    std::string reason;
    std::optional<std::map<std::string, std::string>> values;
    // Runs without mutex_, so a slow download does not hold up GetValue or Info. The offline
    // setting is read now, after the latency, and takes precedence over a simulated failure.
    if (!cached) {
      if (ServiceSettings::Offline())
        reason = "the network is unreachable";
      else if (simulatedFailure)
        reason = "the server answered with an internal error";
      else
        values = DownloadValues(source, id, reason);
    }
    RemoteTaskResult result;
    {
      std::lock_guard lock(mutex_);
      if (generation != generation_) {
        result.completed = false;
      } else if (cached) {
        // Served from what the device already holds; nothing new to activate.
      } else if (values) {
        // Replaces a fetched set that was not activated yet; the active values stay as they are.
        fetched_ = std::move(values);
        info_ = {RemoteFetchStatus::Success, "", ServiceClock::Now(), UtcNow()};
      } else {
        // The time of the last success and a fetched set still waiting are kept, so an activation
        // after a failed fetch can still find something to activate.
        info_.lastFetchStatus = RemoteFetchStatus::Failure;
        info_.failureReason = reason;
        result.faulted = true;
        result.error = reason;
      }
    }
    if (result.faulted) Debug::LogWarning("RemoteConfig fetch failed: " + reason);
    nlohmann::json payload = {{"cacheExpiration", cacheExpirationSeconds}, {"cached", cached},
                              {"status", result.faulted ? "Failure" : "Success"}, {"template", source},
                              {"installationId", id}};
    if (result.faulted) payload["reason"] = reason;
    // An abandoned step is not faulted, so the payload reads Success until this line replaces it.
    if (!result.completed) payload["status"] = "Abandoned";
    Journal::Append(kService, "Fetch", "", std::move(payload));
    if (done) done(result);
  });
}

RemoteFetchInfo RemoteConfigStandIn::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

void RemoteConfigStandIn::ActivateAsync(RemoteActivateCallback done) {
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    generation = generation_;
  }
  worker_.Post(Setting("activateLatency", 0.05), [this, generation, done = std::move(done)] {
    RemoteTaskResult result;
    bool activated = false;
    nlohmann::json keys = nlohmann::json::array();
    {
      std::lock_guard lock(mutex_);
      if (generation != generation_) {
        result.completed = false;
      } else if (fetched_) {
        // The whole set is replaced, so a key the server no longer sends falls back to its in-app
        // default. The reset is needed because an optional stays engaged after its content is
        // moved out; the next activation would otherwise take the moved-from map.
        active_ = std::move(*fetched_);
        fetched_.reset();
        activated = true;
        for (const auto& [key, value] : active_) keys.push_back(key);
        StoreActive();
      }
    }
    Journal::Append(kService, "Activate", "", {{"activated", activated}, {"keys", keys}});
    if (done) done(result, activated);
  });
}

RemoteConfigValue RemoteConfigStandIn::GetValue(const std::string& key) const {
  // The map that holds the key decides the source; a key in neither keeps this default value,
  // whose source is Static. The text is copied under the lock, so a later activation cannot change
  // what is journalled and returned.
  RemoteConfigValue value;
  {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end())
      value = {it->second, RemoteValueSource::Remote};
    else if (auto d = defaults_.find(key); d != defaults_.end())
      value = {d->second, RemoteValueSource::Default};
  }
  Journal::Append(kService, "GetValue", key, {{"value", value.StringValue()}, {"source", ToString(value.Source())}});
  return value;
}

void RemoteConfigStandIn::Reset() {
  std::lock_guard lock(mutex_);
  // A step that is already running sees the new number once it gets the mutex, and gives up.
  ++generation_;
  worker_.Clear();
  defaults_.clear();
  active_.clear();
  fetched_.reset();
  info_ = {};
  random_.reset();
  installationId_.clear();
  // Must be last: it fills active_ and info_, which the lines above empty.
  LoadStoredActive();
}

namespace {

// A damaged stored configuration must not stop every later start: it is kept aside for a
// person to look at, and the app starts as if it had never fetched.
void MoveAsideDamaged(const std::filesystem::path& file, const std::string& why) {
  std::filesystem::path aside = file;
  // Appends to the file name itself, giving remote_config_active.json.corrupt. An earlier file of
  // that name is removed first, so only the latest damaged one is kept, and the error_code
  // overloads report file system failures without throwing.
  aside += ".corrupt";
  std::error_code error;
  std::filesystem::remove_all(aside, error);
  std::filesystem::rename(file, aside, error);
  Debug::LogWarning("RemoteConfig: " + file.string() + " " + why + "; kept as " + aside.string() +
                    ", starting without a stored configuration");
}

}  // namespace

void RemoteConfigStandIn::LoadStoredActive() {
  const auto& dataDir = Application::persistentDataPath();
  if (dataDir.empty()) return;
  std::filesystem::path file = dataDir / "remote_config_active.json";
  std::error_code error;
  // symlink_status looks at the entry itself, so a link counts as not a plain file and is moved
  // aside unread. A missing entry is the normal first start and gives no warning.
  const auto status = std::filesystem::symlink_status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) return;
  if (status.type() != std::filesystem::file_type::regular) return MoveAsideDamaged(file, "is not a plain file");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json stored = ParseBoundedJson(text.str());
  // The type of fetchTimeUtc is checked here because value() below throws when the key holds
  // something other than a text.
  const bool valid = stored.is_object() && stored.contains("active") && stored["active"].is_object() &&
                     (!stored.contains("fetchTimeUtc") || stored["fetchTimeUtc"].is_string());
  if (!valid) return MoveAsideDamaged(file, "is not a stored configuration");
  for (const auto& [key, value] : stored["active"].items()) active_[key] = AsText(value);
  // Stored values count as a successful fetch, but fetchTime stays 0, which FetchAsync takes as no
  // usable cache; the first fetch of a run therefore goes to the server.
  info_.lastFetchStatus = RemoteFetchStatus::Success;
  info_.fetchTimeUtc = stored.value("fetchTimeUtc", "");
}

void RemoteConfigStandIn::StoreActive() const {
  const auto& dataDir = Application::persistentDataPath();
  if (dataDir.empty()) return;
  std::filesystem::path file = dataDir / "remote_config_active.json";
  // Written beside and renamed over: a link at the path is replaced, never written through, and
  // a crash mid-write leaves the previous configuration whole.
  std::filesystem::path part = file;
  part += ".part";
  {
    // The inner block closes the stream, and so flushes it, before the rename. After a failed
    // write the function returns with the previous file in place, and the new values are active in
    // memory only.
    std::ofstream out(part, std::ios::trunc);
    out << nlohmann::json{{"active", AsJson(active_)}, {"fetchTimeUtc", info_.fetchTimeUtc}}.dump(2) << "\n";
    if (!out) {
      Debug::LogWarning("RemoteConfig: cannot store the active configuration in " + file.string());
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(part, file, error);
  if (error) Debug::LogWarning("RemoteConfig: cannot store the active configuration in " + file.string() + ": " + error.message());
}

}  // namespace tf
