/*
 * Runs actions after a delay, counted down once per Tick. Other threads add through a locked inbox
 * that Tick empties into its own list; an action adding from inside Tick goes straight to that
 * list, without the lock.
 */
#include "sdk/core/concurrent_actions.h"

#include "platform/engine/time.h"

namespace Monetization {

bool ActionData::ExecuteTimer() {
  delay -= ignoreTimeScale ? tf::Time::unscaledDeltaTime() : tf::Time::deltaTime();
  return delay <= 0;
}

void ConcurrentActions::AddAction(Action action, float delay, bool ignoreTimeScale) {
  // Relaxed order is enough: only this thread can have stored its own id.
  if (tickingThread_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    _delayedActions.push_back({std::move(action), delay, ignoreTimeScale});
    SetHasWork(true);
    return;
  }
  std::lock_guard lock(inboxLock_);
  inbox_.push_back({std::move(action), delay, ignoreTimeScale});
  inboxFilled_.store(true, std::memory_order_release);
  SetHasWork(true);
}

void ConcurrentActions::Clear() {
  std::lock_guard lock(inboxLock_);
  inbox_.clear();
  _delayedActions.clear();
  inboxFilled_.store(false, std::memory_order_relaxed);
  SetHasWork(false);
}

void ConcurrentActions::Tick() {
  if (!HasWork()) return;
  if (inboxFilled_.load(std::memory_order_acquire)) {
    std::lock_guard lock(inboxLock_);
    for (ActionData& data : inbox_) _delayedActions.push_back(std::move(data));
    inbox_.clear();
    inboxFilled_.store(false, std::memory_order_relaxed);
  }
  if (_delayedActions.empty()) {
    // Going idle must not swallow an add that another thread is making right now.
    std::lock_guard lock(inboxLock_);
    // AddAction raises the work flag under the same lock, so an entry is either seen here or
    // raises the flag afterwards.
    if (inbox_.empty()) SetHasWork(false);
    return;
  }
  struct Ticking {
    std::atomic<std::thread::id>& slot;
    ~Ticking() { slot.store(std::thread::id(), std::memory_order_relaxed); }
  } ticking{tickingThread_};
  tickingThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  // The size is read anew each round, so an action added during the loop is counted down in this
  // same Tick; with delay 0 it also runs.
  for (size_t i = 0; i < _delayedActions.size(); ++i) {
    if (!_delayedActions[i].ExecuteTimer()) continue;
    // Copied out: the action may append to the list, which can move its entries.
    Action action = _delayedActions[i].action;
    if (action) action();
    _delayedActions.erase(_delayedActions.begin() + static_cast<std::ptrdiff_t>(i));
    // Stays on the index the next entry moved into. At 0 the unsigned value wraps, and ++i brings
    // it back to 0.
    --i;
  }
}

}  // namespace Monetization
