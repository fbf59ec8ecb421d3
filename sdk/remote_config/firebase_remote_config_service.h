#pragma once
// FirebaseRemoteConfigService: the SDK's remote-configuration service on the device's remote
// config (tf::RemoteConfigService). Initialize pushes the local defaults, fetches once with
// cache age zero and activates; every step continues on the main thread through the dispatcher.
// A read tries the remote service (once Firebase is ready), then the local defaults, then the
// zero value, and logs which step answered.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "sdk/remote_config/base_remote_config_service.h"

namespace Monetization::Runtime::RemoteConfig {

class FirebaseRemoteConfigService final : public BaseRemoteConfigService,
                                          public std::enable_shared_from_this<FirebaseRemoteConfigService> {
 public:
  FirebaseRemoteConfigService();

  /// Logs, pushes the defaults as they are now and starts the one fetch. Main thread.
  void Initialize() override;
  /// Registers or replaces a default (logs "RemoteKey Added/Updated : "); after Initialize it
  /// reaches only the local dictionary. Main thread.
  void AddOrUpdateValue(const std::string& key, RemoteObject value) override;
  /// The three-step read; errors of the remote step are logged and fall back. Any thread.
  RemoteValue<RemoteObject> GetRemoteObject(const std::string& key, TypeCode type) override;

  /// Decides whether the remote step of a read is tried (the analytics side installs "the
  /// Firebase analytics network is initialised"); nullptr: once Initialize has run on this
  /// service. Main thread.
  static void SetFirebaseReadyCheck(std::function<bool()> check);

 private:
  std::optional<RemoteObject> DefaultOf(const std::string& key) const;
  // The local defaults; reads come from ad callback threads too.
  mutable std::mutex defaultsLock_;
  std::unordered_map<std::string, RemoteObject> defaults_;
  bool FirebaseReady() const;
  void Fetch();
  void OnFetched(bool completed);
  std::atomic<bool> initialized_{false};
};

/// The text a log line shows for a value: "True"/"False", numbers in decimal, texts as they are.
std::string RemoteObjectText(const RemoteObject& value);

}  // namespace Monetization::Runtime::RemoteConfig
