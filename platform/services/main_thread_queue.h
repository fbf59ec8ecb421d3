#pragma once
// Callbacks a stand-in owes the main thread: its plug-in was told to raise events there, so
// they wait here until the next frame's platform-event phase drains them.

#include <deque>
#include <functional>
#include <mutex>

namespace tf {

class MainThreadQueue {
 public:
  /// Queues `callback` for the next Drain. Any thread.
  void Post(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(callback));
  }
  /// Runs what was queued before the call, oldest first; callbacks may queue more for the next
  /// Drain. Main thread.
  void Drain() {
    std::deque<std::function<void()>> due;
    {
      std::lock_guard lock(mutex_);
      due.swap(queue_);
    }
    for (auto& callback : due) callback();
  }
  /// Drops everything queued. Any thread.
  void Clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace tf
