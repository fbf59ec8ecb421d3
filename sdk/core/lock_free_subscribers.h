#pragma once
// LockFreeSubscribers: a notification's subscriber list that any thread may change without a
// lock. A change builds a new version of the list from the one it saw and installs it by
// compare-and-swap, retrying on the version another writer installed first. Published versions
// never change and are kept, chained, until the list goes, so a raise or a writer still reading
// an older version never sees it freed. Lists change a handful of times per run, so keeping old
// versions costs little.

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace Monetization {

template <class Handler>
class LockFreeSubscribers {
 public:
  struct Entry {
    int token;
    Handler handler;
  };

  LockFreeSubscribers() = default;
  LockFreeSubscribers(const LockFreeSubscribers&) = delete;
  LockFreeSubscribers& operator=(const LockFreeSubscribers&) = delete;
  ~LockFreeSubscribers() {
    for (const Version* v = current_.load(); v;) delete std::exchange(v, v->previous);
  }

  /// Appends `handler`; returns the token that removes it. Any thread.
  int Subscribe(Handler handler) {
    const int token = ++lastToken_;
    Publish([&](std::vector<Entry>& entries) {
      entries.push_back({token, handler});
      return true;
    });
    return token;
  }
  /// Removes the subscriber of `token`; an unknown token is ignored. Any thread.
  void Unsubscribe(int token) {
    Publish([token](std::vector<Entry>& entries) {
      return std::erase_if(entries, [token](const Entry& e) { return e.token == token; }) > 0;
    });
  }
  /// The subscribers now, in subscription order; valid for the life of the list. Any thread.
  const std::vector<Entry>& Snapshot() const {
    static const std::vector<Entry> none;
    const Version* v = current_.load(std::memory_order_acquire);
    return v ? v->entries : none;
  }
  /// Empties the list and returns what it held, each subscriber exactly once even when several
  /// threads take at the same time. Any thread.
  std::vector<Entry> TakeAll() {
    std::vector<Entry> taken;
    Publish([&](std::vector<Entry>& entries) {
      taken = std::exchange(entries, {});
      return !taken.empty();
    });
    return taken;
  }

 private:
  struct Version {
    std::vector<Entry> entries;
    const Version* previous = nullptr;
  };

  // `change` edits a copy of the current entries and answers whether it changed anything.
  template <class Change>
  void Publish(Change change) {
    auto next = std::make_unique<Version>();
    const Version* seen = current_.load(std::memory_order_acquire);
    do {
      next->entries = seen ? seen->entries : std::vector<Entry>{};
      next->previous = seen;
      if (!change(next->entries)) return;
    } while (!current_.compare_exchange_weak(seen, next.get(), std::memory_order_acq_rel, std::memory_order_acquire));
    next.release();  // owned by the chain from now on
  }

  std::atomic<const Version*> current_{nullptr};
  std::atomic<int> lastToken_{0};
};

}  // namespace Monetization
