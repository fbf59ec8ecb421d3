#pragma once
// A static multicast notification: subscribers are called in subscription order.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Monetization {

template <class... Args>
class Notification {
 public:
  /// Adds `handler`; returns the token that removes it. Any thread.
  int Subscribe(std::function<void(Args...)> handler) {
    std::lock_guard lock(mutex_);
    handlers_.emplace_back(++lastToken_, std::move(handler));
    return lastToken_;
  }
  /// Removes the subscription; an unknown token is ignored. Any thread.
  void Unsubscribe(int token) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
  }
  bool HasSubscribers() const {
    std::lock_guard lock(mutex_);
    return !handlers_.empty();
  }
  /// Calls every subscriber with `args`; a subscriber may (un)subscribe meanwhile. Main thread.
  void Invoke(Args... args) {
    std::vector<std::pair<int, std::function<void(Args...)>>> copy;
    {
      std::lock_guard lock(mutex_);
      copy = handlers_;
    }
    for (auto& [token, handler] : copy)
      if (handler) handler(args...);
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    handlers_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, std::function<void(Args...)>>> handlers_;
  int lastToken_ = 0;
};

}  // namespace Monetization
