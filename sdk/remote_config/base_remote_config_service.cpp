#include "sdk/remote_config/base_remote_config_service.h"

#include <memory>
#include <utility>

namespace Monetization::Runtime::RemoteConfig {

const char* FetchSourceName(FetchSource source) {
  switch (source) {
    case FetchSource::StaticValue: return "StaticValue";
    case FetchSource::RemoteValue: return "RemoteValue";
    case FetchSource::DefaultValue: return "DefaultValue";
  }
  return "Unknown";
}

BaseRemoteConfigService::~BaseRemoteConfigService() {
  for (const Version* v = onFetchComplete_.load(); v;) delete std::exchange(v, v->previous);
}

// `change` edits a copy of the current subscribers and answers whether it changed anything.
template <class Change>
void BaseRemoteConfigService::Publish(Change change) {
  auto next = std::make_unique<Version>();
  const Version* current = onFetchComplete_.load(std::memory_order_acquire);
  do {
    next->subscribers = current ? current->subscribers : std::vector<Subscriber>{};
    next->previous = current;
    if (!change(next->subscribers)) return;
  } while (!onFetchComplete_.compare_exchange_weak(current, next.get(), std::memory_order_acq_rel,
                                                   std::memory_order_acquire));
  next.release();  // owned by the chain from now on
}

int BaseRemoteConfigService::SubscribeFetchComplete(Handler handler) {
  const int token = ++lastToken_;
  Publish([&](std::vector<Subscriber>& subscribers) {
    subscribers.push_back({token, handler});
    return true;
  });
  return token;
}

void BaseRemoteConfigService::UnsubscribeFetchComplete(int token) {
  Publish([token](std::vector<Subscriber>& subscribers) {
    return std::erase_if(subscribers, [token](const Subscriber& s) { return s.token == token; }) > 0;
  });
}

void BaseRemoteConfigService::InvokeOnFetchComplete() {
  const Version* version = onFetchComplete_.load(std::memory_order_acquire);
  if (!version) return;
  for (const Subscriber& s : version->subscribers)
    if (s.handler) s.handler();
}

}  // namespace Monetization::Runtime::RemoteConfig
