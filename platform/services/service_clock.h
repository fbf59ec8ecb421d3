#pragma once
// The clock and worker threads of the outside-service stand-ins.
//
// Each stand-in owns a ServiceWorker: a thread that runs the stand-in's work once the service
// clock reaches the time it was posted for (its latency), and delivers callbacks from there,
// as a real service delivers them from its own threads. The engine advances the service clock
// at the end of every frame to its unscaled time. Headless runs then wait, worker by worker in
// creation order, until everything that fell due in that frame has run, so runs repeat exactly;
// window runs let the workers go at their own pace.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <vector>

namespace tf {

class ServiceWorker {
 public:
  explicit ServiceWorker(std::string name);
  /// Stops the thread; queued work that has not run is dropped.
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  /// Runs `task` on this worker's thread once the service clock reaches now + `delaySeconds`.
  /// Tasks due at the same time run in the order they were posted. Any thread.
  void Post(double delaySeconds, std::function<void()> task);
  /// Drops every queued task (a task already running finishes). Any thread.
  void Clear();
  /// Queued tasks, not counting one that is running. Any thread.
  size_t Pending() const;
  const std::string& name() const { return name_; }
  /// Whether the calling thread is this worker's thread.
  bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  friend class ServiceClock;
  struct Task {
    double due;
    std::uint64_t order;
    std::function<void()> run;
    bool operator>(const Task& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  void Loop();
  /// Whether the earliest queued task is due by the released time; called under mutex_.
  bool HasReleasedWork() const;
  /// Releases work due by `until` and wakes the thread when any is queued; returns the earliest
  /// queued due time (+infinity when nothing is queued).
  double Release(double until);
  /// Releases work due by `until`, then waits until none of it is queued or running; returns
  /// whether anything ran since the last call.
  bool RunReleased(double until);

  std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::priority_queue<Task, std::vector<Task>, std::greater<Task>> queue_;
  std::uint64_t nextOrder_ = 0;
  double releasedUntil_ = -1e300;  // nothing runs before the clock first advances
  bool running_ = false;
  bool ranSinceCheck_ = false;
  bool stop_ = false;
  std::thread thread_;
};

class ServiceClock {
 public:
  /// Seconds on the service clock: the engine's unscaled time at the end of the last frame.
  /// Any thread.
  static double Now();
  /// Moves the clock to `now` and releases due work. With `waitForDue` (headless runs) it
  /// returns only once every worker has run all work due at or before `now`, including work
  /// that other due work posted. A frame end before the earliest queued work is due touches no
  /// worker and takes no lock. Main thread.
  static void Advance(double now, bool waitForDue);
  /// Back to 0 (a fresh engine run). Queued work of live workers is dropped. Main thread.
  static void Reset();

 private:
  static void ReleaseDue(double now, bool waitForDue);
};

}  // namespace tf
