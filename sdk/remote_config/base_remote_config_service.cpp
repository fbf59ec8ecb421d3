/*
 * Names fetch sources and keeps the fetch-complete subscribers for the services derived from the
 * base class.
 */
#include "sdk/remote_config/base_remote_config_service.h"

#include <utility>

namespace Monetization::Runtime::RemoteConfig {

const char* FetchSourceName(FetchSource source) {
  switch (source) {
    case FetchSource::StaticValue: return "StaticValue";
    case FetchSource::RemoteValue: return "RemoteValue";
    case FetchSource::DefaultValue: return "DefaultValue";
  }
  // Reached when a number cast to FetchSource matches no enumerator.
  return "Unknown";
}

int BaseRemoteConfigService::SubscribeFetchComplete(Handler handler) {
  return onFetchComplete_.Subscribe(std::move(handler));
}

void BaseRemoteConfigService::UnsubscribeFetchComplete(int token) { onFetchComplete_.Unsubscribe(token); }

void BaseRemoteConfigService::InvokeOnFetchComplete() {
  // Calling an empty std::function throws, so an empty handler is skipped and the rest still run.
  for (const auto& subscriber : onFetchComplete_.Snapshot())
    if (subscriber.handler) subscriber.handler();
}

}  // namespace Monetization::Runtime::RemoteConfig
