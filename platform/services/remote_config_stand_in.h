#pragma once
// The stand-in for the remote-configuration service. It keeps the device side (in-app defaults,
// fetched and active values, the last fetch's information) and plays the server from a template
// (remote_config_template.h) read at every fetch from a file or an http:// address, evaluated for
// this installation's id. Answers come after a latency on the stand-in's own worker thread.
// Fetches fail, with status Failure and a warning line naming the reason, when the network is off,
// the template cannot be read or is malformed, or a simulated server error is drawn; they never
// crash. Every fetch, activation and value read is journalled under the service "RemoteConfig".
// Activated values are kept in <data-dir>/remote_config_active.json when a data folder is set,
// so a later run starts with them, as a device does.
//
// Settings, section "remoteConfig" of content/services.json:
//   template            file path or http:// address of the template;
//                       default <content>/remote_config.json (`--remote-config` sets it)
//   fetchLatency        seconds a fetch that reaches the server takes (0.6)
//   cachedFetchLatency  seconds a fetch answered from the cache takes (0.05)
//   defaultsLatency     seconds setting the in-app defaults takes (0.05)
//   activateLatency     seconds activation takes (0.05)
//   failureRate         share of server fetches that fail as a server error would, 0..1 (0)
//   seed                seed of the stand-in's own generator: failures, a new installation id (1)
//   installationId      fixed installation id; otherwise the one stored in
//                       <data-dir>/installation_id (created on first need), else one from `seed`
//   httpTimeout         seconds for the whole fetch of a template by address (5)
// and the shared "network.offline".

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/engine/random.h"
#include "platform/services/remote_config_service.h"
#include "platform/services/service_clock.h"

namespace tf {

class RemoteConfigStandIn final : public RemoteConfigService {
 public:
  /// The process's stand-in. Any thread.
  static RemoteConfigStandIn& Instance();
  /// Takes the value of the command line's `--remote-config FILE|URL` as the template source for
  /// every later fetch. Main thread, after the service settings are loaded.
  static void UseTemplate(const std::string& fileOrUrl);

  void SetDefaultsAsync(const nlohmann::json& defaults, RemoteTaskCallback done) override;
  void FetchAsync(double cacheExpirationSeconds, RemoteTaskCallback done) override;
  RemoteFetchInfo Info() const override;
  void ActivateAsync(RemoteActivateCallback done) override;
  RemoteConfigValue GetValue(const std::string& key) const override;

  /// The id percent conditions are evaluated on (see the settings above). Main thread.
  std::string InstallationId();
  /// Back to a freshly started device: no defaults, nothing fetched, the stored active values (if
  /// any), status Pending; steps still running are abandoned. Runs at every engine start. Main thread.
  void Reset();

 private:
  RemoteConfigStandIn();
  std::uint64_t NextRandom();  // with mutex_ held
  void LoadStoredActive();     // with mutex_ held
  void StoreActive() const;    // with mutex_ held

  mutable std::mutex mutex_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::optional<std::map<std::string, std::string>> fetched_;
  RemoteFetchInfo info_;
  std::uint64_t generation_ = 0;
  std::optional<SplitMix64> random_;
  std::string installationId_;
  ServiceWorker worker_{"RemoteConfig"};
};

}  // namespace tf
