#include "sdk/remote_config/base_remote_config_service.h"

namespace Monetization::Runtime::RemoteConfig {

const char* FetchSourceName(FetchSource source) {
  switch (source) {
    case FetchSource::StaticValue: return "StaticValue";
    case FetchSource::RemoteValue: return "RemoteValue";
    case FetchSource::DefaultValue: return "DefaultValue";
  }
  return "Unknown";
}

int BaseRemoteConfigService::SubscribeFetchComplete(Handler handler) {
  std::lock_guard lock(subscribersLock_);
  auto combined = std::make_shared<List>(*onFetchComplete_);
  combined->push_back({++lastToken_, std::move(handler)});
  onFetchComplete_ = std::move(combined);
  return lastToken_;
}

void BaseRemoteConfigService::UnsubscribeFetchComplete(int token) {
  std::lock_guard lock(subscribersLock_);
  auto reduced = std::make_shared<List>(*onFetchComplete_);
  if (std::erase_if(*reduced, [token](const Subscriber& s) { return s.token == token; }) > 0)
    onFetchComplete_ = std::move(reduced);
}

void BaseRemoteConfigService::InvokeOnFetchComplete() {
  std::shared_ptr<const List> subscribers;
  {
    std::lock_guard lock(subscribersLock_);
    subscribers = onFetchComplete_;
  }
  for (const Subscriber& s : *subscribers)
    if (s.handler) s.handler();
}

}  // namespace Monetization::Runtime::RemoteConfig
