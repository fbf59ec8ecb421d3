/*
 * Resolves configuration keys in three steps: the remote service once it is ready, then the local
 * default, then a zero of the requested type. Initialize starts a chain that pushes the defaults,
 * fetches, activates and finally notifies subscribers; each callback hops to the main thread
 * through ThreadDispatcher before going on. Defaults live in a map under defaultsLock_, since
 * reads may come from other threads. Initialize pushes the defaults present at that moment, so
 * register them first; later ones enter the local map only.
 */
#include "sdk/remote_config/firebase_remote_config_service.h"

#include <limits>
#include <sstream>
#include <stdexcept>

#include "platform/engine/debug.h"
#include "platform/services/remote_config_service.h"
#include "sdk/core/message.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization::Runtime::RemoteConfig {
namespace {

// Nothing guards this function object, so it must be set before other threads start reading
// values.
std::function<bool()>& ReadyCheck() {
  static std::function<bool()> check;
  return check;
}

// The remote service keeps texts; the boxed default goes over as its own JSON type, except a
// float, whose double widening would print as 0.15000000596046448.
nlohmann::json ToJson(const RemoteObject& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) return RemoteObjectText(v);
        else return v;
      },
      value);
}

// The zeros are typed so that the variant holds exactly the requested alternative; otherwise
// std::get in GetRemoteValue would throw.
RemoteObject ZeroOf(TypeCode type) {
  switch (type) {
    case TypeCode::Boolean: return false;
    case TypeCode::Int32: return std::int32_t{0};
    case TypeCode::Int64: return std::int64_t{0};
    case TypeCode::Single: return 0.0f;
    case TypeCode::Double: return 0.0;
    case TypeCode::String: break;
  }
  return std::string();
}

RemoteObject ReadRemote(const tf::RemoteConfigValue& value, TypeCode type) {
  switch (type) {
    case TypeCode::Boolean: return value.BooleanValue();
    case TypeCode::Int32: {
      // Read as 64 bits and range-checked, so 3000000000 throws instead of wrapping to a negative
      // number; GetRemoteObject catches that and turns to the local default.
      std::int64_t v = value.LongValue();
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("Value " + std::to_string(v) + " was either too large or too small for an Int32.");
      return static_cast<std::int32_t>(v);
    }
    case TypeCode::Int64: return value.LongValue();
    case TypeCode::Single: return static_cast<float>(value.DoubleValue());
    case TypeCode::Double: return value.DoubleValue();
    case TypeCode::String: break;
  }
  return value.StringValue();
}

// A default is read back with the type it was registered with; a text read of another type gets
// its text, and numbers convert among themselves. Anything else is a caller's mistake.
std::optional<RemoteObject> AsType(const RemoteObject& stored, TypeCode type) {
  // This comparison needs TypeCode to keep the order of RemoteObject's alternatives: Single is 3,
  // and so is the index of float.
  if (stored.index() == static_cast<size_t>(type)) return stored;
  if (type == TypeCode::String) return RemoteObjectText(stored);
  // Text is not parsed and booleans do not mix with numbers: a default registered as the text "5"
  // and read as Int32 gives nullopt, and the caller ends up with 0.
  if (std::holds_alternative<std::string>(stored) || std::holds_alternative<bool>(stored) || type == TypeCode::Boolean)
    return std::nullopt;
  // The 0.0 branch only lets the lambda compile for std::string, which has been turned away above.
  double v = std::visit([](const auto& x) -> double {
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(x)>>) return static_cast<double>(x);
    else return 0.0;
  }, stored);
  switch (type) {
    case TypeCode::Int32: return static_cast<std::int32_t>(v);
    case TypeCode::Int64: return static_cast<std::int64_t>(v);
    case TypeCode::Single: return static_cast<float>(v);
    default: return v;
  }
}

std::string Line(const char* step, const std::string& key, const RemoteObject& value, FetchSource source) {
  return std::string(step) + " RemoteValue of key '" + key + "' is '" + RemoteObjectText(value) + "' with source '" +
         FetchSourceName(source) + "'";
}

}  // namespace

std::string RemoteObjectText(const RemoteObject& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        // Handled apart because a stream would print a bool as 1 or 0.
        if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
        else if constexpr (std::is_same_v<V, std::string>) return v;
        else {
          std::ostringstream out;
          out << v;
          return out.str();
        }
      },
      value);
}

FirebaseRemoteConfigService::FirebaseRemoteConfigService() { defaults_.reserve(16); }

void FirebaseRemoteConfigService::SetFirebaseReadyCheck(std::function<bool()> check) {
  ReadyCheck() = std::move(check);
}

bool FirebaseRemoteConfigService::FirebaseReady() const {
  // A check that has been set decides alone; initialized_ counts only without one.
  return ReadyCheck() ? ReadyCheck()() : initialized_.load();
}

void FirebaseRemoteConfigService::Initialize() {
  tf::Debug::Log("Enabling firebase RemoteConfig");
  initialized_ = true;
  nlohmann::json pushed = nlohmann::json::object();
  {
    // The lock covers just the copying, so the service is called without holding it.
    std::lock_guard lock(defaultsLock_);
    for (const auto& [key, value] : defaults_) pushed[key] = ToJson(value);
  }
  // The weak pointer lets the service die while a callback is pending. The object must be owned by
  // a shared_ptr: otherwise this pointer is empty, lock() fails and the fetch never starts.
  std::weak_ptr<FirebaseRemoteConfigService> self = weak_from_this();
  tf::RemoteConfigService::Instance().SetDefaultsAsync(pushed, [self](const tf::RemoteTaskResult&) {
    // Whatever the outcome, the fetch goes ahead on the main thread.
    ThreadDispatcher::Enqueue([self] {
      if (auto service = self.lock()) service->Fetch();
    });
  });
}

void FirebaseRemoteConfigService::Fetch() {
  tf::Debug::Log("RemoteConfig Fetching remote data...");
  std::weak_ptr<FirebaseRemoteConfigService> self = weak_from_this();
  tf::RemoteConfigService::Instance().FetchAsync(0, [self](const tf::RemoteTaskResult& result) {
    // Copied out because the queued action runs later, when the result reference may no longer be
    // valid.
    bool completed = result.completed;
    ThreadDispatcher::Enqueue([self, completed] {
      if (auto service = self.lock()) service->OnFetched(completed);
    });
  });
}

// A finished task can still carry a failed fetch, so both are checked. Either failure ends the
// chain here, without notifying subscribers.
void FirebaseRemoteConfigService::OnFetched(bool completed) {
  if (!completed) {
    tf::Debug::LogError("RemoteConfig Retrieval hasn't finished.");
    return;
  }
  tf::RemoteFetchInfo info = tf::RemoteConfigService::Instance().Info();
  if (info.lastFetchStatus != tf::RemoteFetchStatus::Success) {
    tf::Debug::LogError(std::string("RemoteConfig FetchComplete was unsuccessful info.LastFetchStatus : ") +
                        tf::ToString(info.lastFetchStatus));
    return;
  }
  std::weak_ptr<FirebaseRemoteConfigService> self = weak_from_this();
  // What activation reports is ignored: after a successful fetch the notification goes out either
  // way.
  tf::RemoteConfigService::Instance().ActivateAsync([self](const tf::RemoteTaskResult&, bool) {
    ThreadDispatcher::Enqueue([self] {
      auto service = self.lock();
      if (!service) return;
      tf::Debug::Log("RemoteConfig data loaded and ready for use. Last fetch time " +
                     tf::RemoteConfigService::Instance().Info().fetchTimeUtc + ".");
      service->InvokeOnFetchComplete();
    });
  });
}

void FirebaseRemoteConfigService::AddOrUpdateValue(const std::string& key, RemoteObject value) {
  bool updated;
  size_t length;
  {
    std::lock_guard lock(defaultsLock_);
    // value is passed as an lvalue, so a new key gets a copy, and for an existing key it is still
    // whole for the move below. The outcome is noted under the lock and logged after it.
    auto [it, added] = defaults_.try_emplace(key, value);
    if (!added) it->second = std::move(value);
    updated = !added;
    length = defaults_.size();
  }
  if (updated)
    Message::LogWarning(Tag::Firebase, "RemoteKey Updated : " + key);
  else
    Message::Log(Tag::Firebase, "RemoteKey Added : " + key);
  tf::Debug::Log("defaults length " + std::to_string(length));
}

std::optional<RemoteObject> FirebaseRemoteConfigService::DefaultOf(const std::string& key) const {
  // Returns a copy, since a reference could be overwritten by AddOrUpdateValue once the lock is
  // released.
  std::lock_guard lock(defaultsLock_);
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return std::nullopt;
}

RemoteValue<RemoteObject> FirebaseRemoteConfigService::GetRemoteObject(const std::string& key, TypeCode type) {
  if (FirebaseReady()) {
    try {
      tf::RemoteConfigValue remote = tf::RemoteConfigService::Instance().GetValue(key);
      RemoteObject value = ReadRemote(remote, type);
      // The service may report any of its sources, so the "1st" line does not imply RemoteValue. A
      // value read here is returned whatever its source; only an exception leads on to the local
      // default.
      auto source = static_cast<FetchSource>(remote.Source());
      Message::Log(Tag::Firebase, Line("1st", key, value, source));
      return {std::move(value), source};
    } catch (const std::exception& error) {
      Message::LogError(Tag::Firebase, "1st RemoteValue of key '" + key + "' failed!");
      Message::LogException(Tag::Firebase, error);
    }
  }
  if (std::optional<RemoteObject> registered = DefaultOf(key)) {
    // A default of 2.9 read as Int32 comes back as 2 with source DefaultValue; one that cannot
    // convert is logged and falls through to the zero, with source StaticValue.
    if (auto value = AsType(*registered, type)) {
      Message::Log(Tag::Firebase, Line("2nd", key, *value, FetchSource::DefaultValue));
      return {std::move(*value), FetchSource::DefaultValue};
    }
    Message::LogError(Tag::Firebase, "RemoteValue of key '" + key + "' is registered as another type");
  }
  RemoteObject zero = ZeroOf(type);
  Message::Log(Tag::Firebase, Line("3rd", key, zero, FetchSource::StaticValue));
  return {std::move(zero), FetchSource::StaticValue};
}

}  // namespace Monetization::Runtime::RemoteConfig
