#pragma once
// BaseRemoteConfigService: the remote-configuration service the SDK talks to. Reads are typed
// and may come from any thread (ad callbacks read thresholds); the fetch-complete notification
// can be (un)subscribed from any thread without a lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "sdk/core/lock_free_subscribers.h"
#include "sdk/remote_config/fetch_source.h"

namespace Monetization::Runtime::RemoteConfig {

/// A registered default, boxed: it keeps exactly the type it was registered with.
using RemoteObject = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string>;

/// The value types a read supports; the order of RemoteObject's alternatives.
enum class TypeCode { Boolean, Int32, Int64, Single, Double, String };

template <class T>
constexpr TypeCode TypeCodeOf() {
  if constexpr (std::is_same_v<T, bool>) return TypeCode::Boolean;
  else if constexpr (std::is_same_v<T, std::int32_t>) return TypeCode::Int32;
  else if constexpr (std::is_same_v<T, std::int64_t>) return TypeCode::Int64;
  else if constexpr (std::is_same_v<T, float>) return TypeCode::Single;
  else if constexpr (std::is_same_v<T, double>) return TypeCode::Double;
  else {
    static_assert(std::is_same_v<T, std::string>, "reads support bool, int, long, float, double and string");
    return TypeCode::String;
  }
}

class BaseRemoteConfigService {
 public:
  using Handler = std::function<void()>;
  virtual ~BaseRemoteConfigService() = default;

  /// Hands the defaults to the remote service and fetches once. Main thread.
  virtual void Initialize() = 0;
  /// Registers or replaces the local default of `key`. Main thread.
  virtual void AddOrUpdateValue(const std::string& key, RemoteObject value) = 0;
  /// Resolves `key` as `type` (remote, then local default, then zero); the result holds the
  /// alternative of `type`. Never throws. Any thread.
  virtual RemoteValue<RemoteObject> GetRemoteObject(const std::string& key, TypeCode type) = 0;

  /// Resolves `key` as T; see GetRemoteObject. Any thread.
  template <class T>
  RemoteValue<T> GetRemoteValue(const std::string& key) {
    RemoteValue<RemoteObject> boxed = GetRemoteObject(key, TypeCodeOf<T>());
    return {std::get<T>(boxed.Value), boxed.Source};
  }

  /// Adds a subscriber of OnFetchComplete (called after every successful fetch, in subscription
  /// order); returns the token that removes it. Any thread, lock-free.
  int SubscribeFetchComplete(Handler handler);
  /// Removes a subscriber; an unknown token is ignored. Any thread, lock-free.
  void UnsubscribeFetchComplete(int token);

 protected:
  /// Raises OnFetchComplete when it has subscribers. Main thread.
  void InvokeOnFetchComplete();

 private:
  LockFreeSubscribers<Handler> onFetchComplete_;
};

}  // namespace Monetization::Runtime::RemoteConfig
