#pragma once
// ConcurrentActions: actions that run once after a delay counted in frame time.
//
// Each tick subtracts the frame's delta (unscaled for entries that ignore the time scale) from
// every entry and runs those that reached zero, in insertion order, removing each after its
// action returned. An action added by a running action is appended and examined in the same
// pass, so it already counts this frame's delta. An action that throws is not caught: the error
// leaves Tick and the entry, still in the list, runs again on the next tick.
//
// Adds from other threads go to a small locked inbox that the next tick appends to the list;
// the list itself is only touched on the ticking thread. An idle tick reads one atomic flag
// (HasWork).

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/core/tickable.h"

namespace Monetization {

/// One timed action.
struct ActionData {
  Action action;
  /// Seconds left; counts down.
  float delay = 0;
  bool ignoreTimeScale = false;
  /// Takes this frame's delta off `delay`; true when it has reached zero or less. Main thread.
  bool ExecuteTimer();
};

class ConcurrentActions final : public IDelayedActionService {
 public:
  ConcurrentActions() {
    _delayedActions.reserve(8);
    SetHasWork(false);
  }
  /// Schedules `action` after `delay` seconds (zero or less: the next tick). Any thread.
  void AddAction(Action action, float delay, bool ignoreTimeScale) override;
  /// Counts down and runs what is due. Main thread.
  void Tick() override;
  /// Whether nothing is scheduled (as last known). Any thread.
  bool IsIdle() const { return !HasWork(); }
  /// Drops every scheduled action without running it. Main thread, outside Tick.
  void Clear();

 private:
  std::vector<ActionData> _delayedActions;
  std::atomic<std::thread::id> tickingThread_{};
  std::mutex inboxLock_;
  std::vector<ActionData> inbox_;
  std::atomic<bool> inboxFilled_{false};
};

}  // namespace Monetization
