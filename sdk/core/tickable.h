#pragma once
// The per-frame services the SDK host ticks, in its list order, on every frame they have work.

#include <atomic>
#include <functional>

namespace Monetization {

/// A parameterless action; an empty one is accepted and skipped.
using Action = std::function<void()>;

class ITickable {
 public:
  virtual ~ITickable() = default;
  /// Does this frame's work. Main thread.
  virtual void Tick() = 0;
  /// Whether Tick may have work to do; the host skips the call while it is false, so an idle
  /// service costs a frame one flag test. A service that never clears it is ticked every frame.
  /// Any thread.
  bool HasWork() const { return hasWork_.load(std::memory_order_acquire); }

 protected:
  void SetHasWork(bool hasWork) { hasWork_.store(hasWork, std::memory_order_release); }

 private:
  std::atomic<bool> hasWork_{true};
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
