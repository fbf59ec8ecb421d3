#pragma once
// Keeps the device's network reachability current, so that asking for it costs one atomic load.
//
// As a phone's connection manager does, the monitor holds the last reading and reads again only
// when the system reports a change: its own thread sleeps in the kernel on a change feed (on
// Linux, a routing socket subscribed to link and address changes) and lists the interfaces once
// per burst of changes. When no feed can be opened (warned once per monitor), or the feed
// closes (warned when it does), the thread reads at a fixed interval instead. Nothing of this
// runs on the thread that asks.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/device/reachability.h"

namespace tf {

struct ReachabilityMonitorDef {
  /// Reads the system's reachability now; nullopt, with `error` set, when the listing fails.
  /// Called on the monitor's thread, and once on the thread that starts it.
  std::function<std::optional<NetworkReachability>(std::string& error)> read;
  /// Opens a descriptor that turns readable when links or addresses change; -1 with errno set
  /// when there is none. The monitor owns the descriptor and closes it.
  std::function<int()> openChangeFeed;
  /// Time between readings when there is no change feed.
  std::chrono::milliseconds pollInterval{1000};
};

class ReachabilityMonitor {
 public:
  explicit ReachabilityMonitor(ReachabilityMonitorDef def);
  /// Stops the thread.
  ~ReachabilityMonitor();
  ReachabilityMonitor(const ReachabilityMonitor&) = delete;
  ReachabilityMonitor& operator=(const ReachabilityMonitor&) = delete;

  /// Opens the change feed, reads once on the calling thread (so Current() is true on return)
  /// and starts the thread; nothing when running. A failed listing logs one warning per outage
  /// and reads as NotReachable. Any thread but the monitor's.
  void Start();
  /// Wakes and joins the thread and closes the feed; Current() keeps the last reading. Any
  /// thread but the monitor's.
  void Stop();
  /// Whether the thread runs. Any thread; lock-free.
  bool Running() const { return running_.load(std::memory_order_acquire); }
  /// The last reading. Any thread; one atomic load.
  NetworkReachability Current() const { return current_.load(std::memory_order_relaxed); }
  /// Whether the running thread follows a change feed (false: it polls, or is stopped). Any thread.
  bool FollowsChanges() const { return followsChanges_.load(std::memory_order_acquire); }
  /// Readings made since construction, the one in Start() included. Any thread.
  std::uint64_t Readings() const;
  /// Blocks until at least `count` readings were made; false when `timeout` passes first.
  bool WaitForReadings(std::uint64_t count, std::chrono::milliseconds timeout) const;

 private:
  void Run(int feed, int wake);
  void Read();

  ReachabilityMonitorDef def_;
  std::mutex lifecycle_;  // Start and Stop
  std::thread thread_;
  int wake_ = -1;
  std::atomic<bool> running_{false};
  std::atomic<bool> followsChanges_{false};
  std::atomic<NetworkReachability> current_{NetworkReachability::NotReachable};
  bool failing_ = false;  // the last listing failed; touched by one thread at a time
  bool wakeWarned_ = false;
  bool feedWarned_ = false;
  mutable std::mutex readingsMutex_;
  mutable std::condition_variable readingsChanged_;
  std::uint64_t readings_ = 0;
};

/// The system's change feed: a routing socket subscribed to link and IPv4/IPv6 address changes;
/// -1 with errno set when it cannot be opened. The caller owns the descriptor.
int OpenRoutingChangeFeed();

}  // namespace tf
