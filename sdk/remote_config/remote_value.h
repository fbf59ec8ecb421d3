#pragma once
// RemoteValue<T>: the game's typed handle on one remote key. It holds no value; game code
// declares its keys as static handles and reads them when needed.

#include <string>

#include "sdk/remote_config/monetization_services_remote.h"

template <class T>
class RemoteValue {
 public:
  explicit RemoteValue(std::string key) : Key(std::move(key)) {}
  const std::string Key;

  /// Registers `value` as the key's local default, stored as exactly T. Main thread.
  void SetDefault(T value) const { Monetization::MonetizationServices::Remote::AddOrUpdateValue(Key, std::move(value)); }
  /// The key's current value (remote once ready, else the default, else zero). Main thread.
  T GetValue() const { return Monetization::MonetizationServices::Remote::GetRemoteValue<T>(Key); }
};
