#pragma once
// RemoteConfigManager: the SDK's one entry point to remote configuration. It owns the service
// and the live RemoteConfiguration, refreshed from "AdsSettings" after every successful fetch.
// It also links itself into the SDK core (defaults, the fetch subscription, the internet-popup
// switch, Dispose) and into analytics (the start of remote configuration and its value reads).

#include <memory>
#include <string>

#include "sdk/remote_config/base_remote_config_service.h"
#include "sdk/remote_config/remote_configuration.h"

namespace Monetization::Runtime::RemoteConfig {

class RemoteConfigManager {
 public:
  static inline const std::string REMOTE_KEY = "AdsSettings";

  /// The live configuration, created and filled on first use. Owned here. Main thread.
  static RemoteConfiguration& Configuration();
  /// Creates the configuration with fresh values if absent, then overwrites it from the
  /// "AdsSettings" value; an empty text changes nothing, a malformed one logs an error. Main thread.
  static void CreateAndUpdateConfig();
  /// Subscribes CreateAndUpdateConfig to OnFetchComplete, then starts the service. Main thread.
  static void Initialize();
  /// Registers or replaces a local default. Main thread.
  static void AddOrUpdateValue(const std::string& key, RemoteObject value);
  /// The three-step read of `key` as T. Never throws. Main thread.
  template <class T>
  static RemoteValue<T> GetRemoteValue(const std::string& key) {
    return Service()->GetRemoteValue<T>(key);
  }
  /// Subscribes to OnFetchComplete; returns the token for Unsubscribe. Any thread.
  static int SubscribeFetchComplete(BaseRemoteConfigService::Handler handler);
  /// Any thread.
  static void UnsubscribeFetchComplete(int token);
  /// Destroys the configuration and replaces the service by a new, empty one: defaults and
  /// subscribers are gone. Main thread.
  static void Dispose();

  /// The service in use; callers keep the reference for the length of a call. Any thread.
  static std::shared_ptr<BaseRemoteConfigService> Service();
};

}  // namespace Monetization::Runtime::RemoteConfig
