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
  int token = ++lastToken_;
  // Build the combined list and install it only if no other writer got in first; else retry on
  // the list that writer installed.
  std::shared_ptr<const List> current = onFetchComplete_.load();
  std::shared_ptr<const List> next;
  do {
    auto combined = std::make_shared<List>(*current);
    combined->push_back({token, handler});
    next = std::move(combined);
  } while (!onFetchComplete_.compare_exchange_weak(current, next));
  return token;
}

void BaseRemoteConfigService::UnsubscribeFetchComplete(int token) {
  std::shared_ptr<const List> current = onFetchComplete_.load();
  std::shared_ptr<const List> next;
  do {
    auto reduced = std::make_shared<List>(*current);
    std::erase_if(*reduced, [token](const Subscriber& s) { return s.token == token; });
    if (reduced->size() == current->size()) return;
    next = std::move(reduced);
  } while (!onFetchComplete_.compare_exchange_weak(current, next));
}

void BaseRemoteConfigService::InvokeOnFetchComplete() {
  std::shared_ptr<const List> subscribers = onFetchComplete_.load();
  for (const Subscriber& s : *subscribers)
    if (s.handler) s.handler();
}

}  // namespace Monetization::Runtime::RemoteConfig
