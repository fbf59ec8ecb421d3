#pragma once
// The process-wide dispatcher and delayed-action service. Each owns one service object, made on
// first use and kept for the process; the SDK host ticks both, the dispatcher first.

#include "sdk/core/concurrent_actions.h"
#include "sdk/core/custom_dispatcher.h"

namespace Monetization {

class ThreadDispatcher {
 public:
  /// Queues `action` for the main thread's next host tick. Any thread.
  static void Enqueue(Action action);
  /// The dispatcher the host ticks; owned here, lives for the process. Any thread.
  static IDispatcherService& GetTickable();
  /// Drops every pending action (the engine ending its run: the pending work belongs to it).
  static void Discard();
};

class DelayedActionManager {
 public:
  /// Runs `action` once after `delay` seconds (scaled, or unscaled with `ignoreTimeScale`),
  /// counted by the host's ticks. Any thread.
  static void Add(Action action, float delay, bool ignoreTimeScale);
  /// The service the host ticks; owned here, lives for the process. Any thread.
  static IDelayedActionService& GetTickable();
  /// Drops every scheduled action (the engine ending its run).
  static void Discard();
};

}  // namespace Monetization
