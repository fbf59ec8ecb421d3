#pragma once
// Where a stand-in raises its events: like the real plug-ins, on the main thread by default
// (queued until the next frame's platform-event phase drains them), or on the stand-in's own
// thread once the host asks for that.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/engine.h"

namespace tf {

class MainThreadQueue {
 public:
  /// true (the default): Deliver queues for the main thread; false: Deliver runs at once on the
  /// calling (stand-in) thread. Any thread.
  void SetRaiseOnMainThread(bool onMainThread) { onMainThread_ = onMainThread; }
  bool raisesOnMainThread() const { return onMainThread_; }
  /// Wakes `module` whenever something is queued for the main thread, so the module that
  /// drains the queue may sleep while it is empty. Set once, before any delivery.
  void WakeOnDelivery(EngineModule& module) { drainer_ = &module; }
  /// Whether anything waits for the next Drain; one atomic read. Any thread.
  bool HasQueued() const { return queued_.load(std::memory_order_acquire); }
  /// Raises `callback` where the host asked for it. Any thread.
  void Deliver(std::function<void()> callback) {
    if (!onMainThread_) {
      callback();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(callback));
      queued_.store(true, std::memory_order_release);
    }
    if (drainer_) drainer_->Wake();
  }
  /// Runs what was queued before the call, oldest first; callbacks may queue more for the next
  /// Drain (a Drain from inside a callback does nothing). Main thread.
  void Drain() {
    // Most frames have nothing queued: they read one flag, and take no lock and no memory.
    if (queued_.load(std::memory_order_acquire) && !draining_) DrainQueued();
  }
  /// Drops everything queued and goes back to raising on the main thread. Any thread.
  void Reset() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    queued_.store(false, std::memory_order_relaxed);
    onMainThread_ = true;
  }

 private:
  // Out of line, so that the frames with nothing queued do not pay for setting it up.
  [[gnu::noinline]] void DrainQueued() {
    // The two lists trade places, so each keeps its storage for the next delivery.
    struct Draining {
      MainThreadQueue& queue;
      ~Draining() {
        queue.due_.clear();
        queue.draining_ = false;
      }
    } draining{*this};
    draining_ = true;
    {
      std::lock_guard lock(mutex_);
      due_.swap(queue_);
      queued_.store(false, std::memory_order_relaxed);
    }
    for (auto& callback : due_) callback();
  }

  std::atomic<bool> onMainThread_{true};
  std::atomic<bool> queued_{false};  // set under the lock whenever queue_ holds something
  std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> due_;  // the callbacks a Drain is running; main thread
  bool draining_ = false;
  EngineModule* drainer_ = nullptr;
};

}  // namespace tf
