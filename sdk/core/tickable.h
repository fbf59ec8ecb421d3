#pragma once
// The per-frame services the SDK host ticks, in its list order, once every frame.

#include <functional>

namespace Monetization {

/// A parameterless action; an empty one is accepted and skipped.
using Action = std::function<void()>;

class ITickable {
 public:
  virtual ~ITickable() = default;
  /// Does this frame's work. Main thread.
  virtual void Tick() = 0;
};

class IDispatcherService : public ITickable {
 public:
  /// Queues `action` to run on the main thread during the next tick. Any thread.
  virtual void Enqueue(Action action) = 0;
};

class IDelayedActionService : public ITickable {
 public:
  /// Runs `action` once after `delay` seconds of frame time (unscaled with `ignoreTimeScale`).
  /// Any thread.
  virtual void AddAction(Action action, float delay, bool ignoreTimeScale) = 0;
};

}  // namespace Monetization
