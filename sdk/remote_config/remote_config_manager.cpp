/*
 * Keeps one shared service and one lazily built configuration behind static calls, and hooks those
 * calls into the SDK core and analytics during static initialisation. Initialize subscribes the
 * refresh and then starts the service; a completed fetch runs CreateAndUpdateConfig, which reads
 * the JSON text through the service and writes it into the existing configuration. Calls to the
 * service go through Service(), whose returned reference keeps that service alive even if Dispose
 * swaps it meanwhile. The configuration has no such protection and belongs to the main thread.
 */
#include "sdk/remote_config/remote_config_manager.h"

#include <mutex>

#include "sdk/analytics/analytics_remote.h"
#include "sdk/analytics/analytics_manager.h"
#include "sdk/analytics/firebase_analytics_network.h"
#include "sdk/core/monetization_links.h"
#include "sdk/remote_config/firebase_remote_config_service.h"

namespace Monetization::Runtime::RemoteConfig {
namespace {

// Dispose swaps the service while ad callback threads may be reading through it; each caller
// holds its own reference for the length of its call.
std::mutex serviceLock;
// Built on first use, so it does not depend on the order of static initialisation. The result
// refers to the shared pointer itself, so callers hold serviceLock while they copy or swap it.
std::shared_ptr<BaseRemoteConfigService>& RemoteConfig() {
  static std::shared_ptr<BaseRemoteConfigService> service = std::make_shared<FirebaseRemoteConfigService>();
  return service;
}
// Null until the first use and again after Dispose.
std::unique_ptr<RemoteConfiguration>& StoredConfiguration() {
  static std::unique_ptr<RemoteConfiguration> configuration;
  return configuration;
}

// How the SDK core and analytics reach remote configuration without depending on it.
class RemoteConfigLink final : public IRemoteConfigLink {
 public:
  void AddOrUpdateValue(const std::string& key, const RemoteDefault& value) override {
    // The generic lambda receives the held alternative, so the RemoteObject is built from that
    // value's own type and not from the variant.
    std::visit([&](const auto& v) { RemoteConfigManager::AddOrUpdateValue(key, v); }, value);
  }
  void SubscribeFetchComplete(std::function<void()> handler) override {
    RemoteConfigManager::SubscribeFetchComplete(std::move(handler));
  }
  std::string GetString(const std::string& key) override {
    return RemoteConfigManager::GetRemoteValue<std::string>(key).Value;
  }
  bool ShowInternetPopup() override { return RemoteConfigManager::Configuration().ShowInternetPopup; }
  bool UseAdmobCollapsible() override { return RemoteConfigManager::Configuration().UseAdmobCollapsible; }
  bool DisableMaxOn2GBDevices() override { return RemoteConfigManager::Configuration().DisableMaxOn2GBDevices; }
  int NextInterstitialDelay() override { return RemoteConfigManager::Configuration().NextInterstitialDelay; }
  void Dispose() override { RemoteConfigManager::Dispose(); }
};

struct Registration {
  Registration() {
    MonetizationLinks::SetRemote(std::make_shared<RemoteConfigLink>());
    Analytics::AnalyticsRemote::SetStarter([] { RemoteConfigManager::Initialize(); });
    Analytics::AnalyticsRemote::SetReader(
        {[](const std::string& key) { return RemoteConfigManager::GetRemoteValue<bool>(key).Value; },
         [](const std::string& key) { return RemoteConfigManager::GetRemoteValue<float>(key).Value; },
         [](const std::string& key) { return RemoteConfigManager::GetRemoteValue<std::int32_t>(key).Value; }});
    // Remote values come from the server only once the analytics service they ride on is up.
    FirebaseRemoteConfigService::SetFirebaseReadyCheck(
        [] { return Analytics::AnalyticsManager::IsNetworkInitialized<Analytics::FirebaseAnalyticsNetwork>(); });
  }
} registration;

}  // namespace

std::shared_ptr<BaseRemoteConfigService> RemoteConfigManager::Service() {
  std::lock_guard lock(serviceLock);
  return RemoteConfig();
}

RemoteConfiguration& RemoteConfigManager::Configuration() {
  // After Dispose the next call builds a new object, so a reference kept from before it dangles.
  if (!StoredConfiguration()) CreateAndUpdateConfig();
  return *StoredConfiguration();
}

void RemoteConfigManager::CreateAndUpdateConfig() {
  auto& configuration = StoredConfiguration();
  // An existing object is reused, so references from Configuration() survive a fetch, and members
  // absent from the new text keep their earlier values.
  if (!configuration) configuration = tf::ScriptableObject::CreateInstance<RemoteConfiguration>();
  std::string json = Service()->GetRemoteValue<std::string>(REMOTE_KEY).Value;
  if (json.empty()) return;
  configuration->Overwrite(json);
}

void RemoteConfigManager::Initialize() {
  // Subscribed before the start, so the fetch cannot complete without the refresh being
  // registered.
  Service()->SubscribeFetchComplete(&RemoteConfigManager::CreateAndUpdateConfig);
  Service()->Initialize();
}

void RemoteConfigManager::AddOrUpdateValue(const std::string& key, RemoteObject value) {
  Service()->AddOrUpdateValue(key, std::move(value));
}

int RemoteConfigManager::SubscribeFetchComplete(BaseRemoteConfigService::Handler handler) {
  return Service()->SubscribeFetchComplete(std::move(handler));
}

void RemoteConfigManager::UnsubscribeFetchComplete(int token) { Service()->UnsubscribeFetchComplete(token); }

void RemoteConfigManager::Dispose() {
  StoredConfiguration().reset();
  // Declared before the lock guard and therefore destroyed after it: the old service, swapped into
  // this variable, is released with serviceLock already free.
  std::shared_ptr<BaseRemoteConfigService> fresh = std::make_shared<FirebaseRemoteConfigService>();
  std::lock_guard lock(serviceLock);
  RemoteConfig().swap(fresh);
}

}  // namespace Monetization::Runtime::RemoteConfig
