#pragma once
// The game's way into remote configuration: MonetizationServices::Remote. It forwards to
// RemoteConfigManager and hands back plain values (the source of a read is dropped).

#include <string>

#include "sdk/remote_config/remote_config_manager.h"

namespace Monetization::MonetizationServices {

class Remote {
 public:
  using RemoteObject = Runtime::RemoteConfig::RemoteObject;
  /// Subscribes to the fetch-complete notification; returns the token for Unsubscribe. Any thread.
  static int SubscribeFetchComplete(std::function<void()> handler) {
    return Runtime::RemoteConfig::RemoteConfigManager::SubscribeFetchComplete(std::move(handler));
  }
  /// Any thread.
  static void UnsubscribeFetchComplete(int token) {
    Runtime::RemoteConfig::RemoteConfigManager::UnsubscribeFetchComplete(token);
  }
  /// Registers or replaces the local default of `key`, keeping the value's type. Main thread.
  static void AddOrUpdateValue(const std::string& key, RemoteObject value) {
    Runtime::RemoteConfig::RemoteConfigManager::AddOrUpdateValue(key, std::move(value));
  }
  /// The resolved value of `key` as T (zero when nothing has it). Never throws. Main thread.
  template <class T>
  static T GetRemoteValue(const std::string& key) {
    return Runtime::RemoteConfig::RemoteConfigManager::GetRemoteValue<T>(key).Value;
  }
};

}  // namespace Monetization::MonetizationServices
