#pragma once
// CustomDispatcher: hands work from any thread to the main thread. Actions run in the order they
// were queued, all in one tick, including actions queued by a running action. An action that
// throws is logged (SDK logs on) or reported as an unhandled exception (logs off), and the drain
// goes on with the next one.
//
// The queue is guarded by one re-entrant lock, held for the whole drain: a thread that queues
// meanwhile waits until the drain has finished. An idle tick reads one atomic flag (HasWork) and
// nothing else; an action queued while that flag is read runs on the next tick at the latest.

#include <deque>
#include <mutex>

#include "sdk/core/tickable.h"

namespace Monetization {

class CustomDispatcher final : public IDispatcherService {
 public:
  CustomDispatcher() { SetHasWork(false); }
  /// Queues `action` (an empty one is skipped later). Any thread; returns at once unless a drain
  /// is running on another thread.
  void Enqueue(Action action) override;
  /// Runs every queued action. Main thread.
  void Tick() override;
  /// Whether nothing is pending (as last set under the lock). Any thread.
  bool IsIdle() const { return !HasWork(); }
  /// Drops every pending action without running it. Any thread.
  void Clear();

 private:
  std::recursive_mutex lock_;
  std::deque<Action> adEventsQueue;
};

/// Reports an error that escaped a dispatched action: logged with the Dispatcher tag when SDK
/// logs are on, otherwise handed to analytics as an unhandled exception. Main thread.
void ReportDispatchedError(const std::exception& error);

}  // namespace Monetization
