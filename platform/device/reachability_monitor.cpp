#include "platform/device/reachability_monitor.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/debug.h"

namespace tf {
namespace {

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Empties the feed: one reading answers any number of queued changes. False when the feed has
// closed or failed for good. An overrun (ENOBUFS) lost messages, which a new reading makes up for.
bool Drain(int feed) {
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(feed, buffer, sizeof buffer);
    if (n > 0) continue;
    if (n == 0) return false;
    if (errno == EINTR || errno == ENOBUFS) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

void WarnPolling(const char* why, std::chrono::milliseconds interval) {
  Debug::LogWarning(std::string("Reachability: cannot follow network changes (") + why + "); reading every " +
                    std::to_string(interval.count()) + " ms instead");
}

}  // namespace

int OpenRoutingChangeFeed() {
  const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
  if (fd < 0) return -1;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

ReachabilityMonitor::ReachabilityMonitor(ReachabilityMonitorDef def) : def_(std::move(def)) {}

ReachabilityMonitor::~ReachabilityMonitor() { Stop(); }

void ReachabilityMonitor::Start() {
  std::lock_guard lock(lifecycle_);
  if (running_.load(std::memory_order_relaxed)) return;
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) {
    // Without a way to stop a thread there is none: each Start reads on its caller's thread.
    if (!wakeWarned_)
      Debug::LogWarning(std::string("Reachability: cannot start the network monitor: ") + std::strerror(errno));
    wakeWarned_ = true;
    Read();
    return;
  }
  // Subscribed before the first reading, so that no change falls between the two.
  errno = ENOSYS;
  int feed = def_.openChangeFeed ? def_.openChangeFeed() : -1;
  if (feed >= 0) {
    const int flags = ::fcntl(feed, F_GETFL);
    if (flags < 0 || ::fcntl(feed, F_SETFL, flags | O_NONBLOCK) != 0) CloseIfOpen(feed);
  }
  // A system that refuses the feed refuses it at every engine start: it is said once.
  if (feed < 0 && !feedWarned_) WarnPolling(std::strerror(errno), def_.pollInterval);
  feedWarned_ = feedWarned_ || feed < 0;
  Read();
  followsChanges_.store(feed >= 0, std::memory_order_release);
  thread_ = std::thread([this, feed, wake = wake_] { Run(feed, wake); });
  running_.store(true, std::memory_order_release);
}

void ReachabilityMonitor::Stop() {
  std::lock_guard lock(lifecycle_);
  if (!running_.load(std::memory_order_relaxed)) return;
  const std::uint64_t one = 1;
  // An eventfd write of 1 cannot block or fail short of overflow, which one write cannot reach.
  [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
  thread_.join();
  CloseIfOpen(wake_);
  followsChanges_.store(false, std::memory_order_release);
  running_.store(false, std::memory_order_release);
}

void ReachabilityMonitor::Run(int feed, int wake) {
  for (;;) {
    pollfd fds[2] = {{wake, POLLIN, 0}, {feed, POLLIN, 0}};
    const int timeout = feed >= 0 ? -1 : static_cast<int>(def_.pollInterval.count());
    const int ready = ::poll(fds, feed >= 0 ? 2 : 1, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      Debug::LogWarning(std::string("Reachability: the network monitor stopped: ") + std::strerror(errno));
      break;
    }
    if (fds[0].revents != 0) break;
    if (feed >= 0 && fds[1].revents != 0 && ((fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) || !Drain(feed))) {
      WarnPolling("the change feed closed", def_.pollInterval);
      CloseIfOpen(feed);
      followsChanges_.store(false, std::memory_order_release);
    }
    Read();
  }
  CloseIfOpen(feed);
}

void ReachabilityMonitor::Read() {
  std::string error;
  const std::optional<NetworkReachability> value = def_.read ? def_.read(error) : NetworkReachability::NotReachable;
  if (!value && !failing_) Debug::LogWarning("Reachability: cannot list network interfaces: " + error);
  failing_ = !value;
  current_.store(value.value_or(NetworkReachability::NotReachable), std::memory_order_relaxed);
  {
    std::lock_guard lock(readingsMutex_);
    ++readings_;
  }
  readingsChanged_.notify_all();
}

std::uint64_t ReachabilityMonitor::Readings() const {
  std::lock_guard lock(readingsMutex_);
  return readings_;
}

bool ReachabilityMonitor::WaitForReadings(std::uint64_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(readingsMutex_);
  return readingsChanged_.wait_for(lock, timeout, [&] { return readings_ >= count; });
}

}  // namespace tf
