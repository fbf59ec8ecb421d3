// The monitor against a system the test controls: a pipe stands in for the change feed, and the
// reading is whatever the test last set. Waits are on the monitor's reading count, never on time
// (the timeout only ends a hung test).

#include "platform/device/reachability_monitor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/engine/debug.h"

namespace tf {
namespace {

using R = NetworkReachability;
constexpr std::chrono::seconds Patience{20};

class FakeSystem {
 public:
  ~FakeSystem() { CloseFeed(); }

  /// withFeed: a pipe reports changes; else opening the feed fails as a sandbox would refuse it.
  ReachabilityMonitorDef Def(bool withFeed) {
    ReachabilityMonitorDef def;
    def.read = [this](std::string& error) {
      std::lock_guard lock(mutex_);
      if (!value_) error = "Too many open files";
      return value_;
    };
    def.openChangeFeed = [this, withFeed] {
      if (!withFeed) {
        errno = EACCES;
        return -1;
      }
      CloseFeed();
      int ends[2];
      if (::pipe(ends) != 0) return -1;
      feedWriter_ = ends[1];
      return ends[0];
    };
    def.pollInterval = std::chrono::milliseconds(1);
    return def;
  }
  void Set(std::optional<R> value) {
    std::lock_guard lock(mutex_);
    value_ = value;
  }
  /// The system reports a change of links or addresses.
  void ReportChange() const { ASSERT_EQ(::write(feedWriter_, "c", 1), 1); }
  void CloseFeed() {
    if (feedWriter_ >= 0) ::close(feedWriter_);
    feedWriter_ = -1;
  }

 private:
  std::mutex mutex_;
  std::optional<R> value_ = R::ReachableViaLocalAreaNetwork;
  int feedWriter_ = -1;
};

// Sets the reading, reports the change and waits until the monitor has read again.
void ChangeTo(FakeSystem& system, ReachabilityMonitor& monitor, std::optional<R> value) {
  const std::uint64_t before = monitor.Readings();
  system.Set(value);
  system.ReportChange();
  ASSERT_TRUE(monitor.WaitForReadings(before + 1, Patience));
}

TEST(ReachabilityMonitorTest, ReadsOnStartAndAgainOnlyWhenTheSystemReportsAChange) {
  FakeSystem system;
  ReachabilityMonitor monitor(system.Def(true));
  monitor.Start();
  EXPECT_TRUE(monitor.Running());
  EXPECT_TRUE(monitor.FollowsChanges());
  EXPECT_EQ(monitor.Current(), R::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(monitor.Readings(), 1u);

  system.Set(R::ReachableViaCarrierDataNetwork);
  monitor.Start();  // already running: no second reading, no second thread
  EXPECT_EQ(monitor.Current(), R::ReachableViaLocalAreaNetwork) << "nothing reported, nothing read";
  EXPECT_EQ(monitor.Readings(), 1u);

  system.ReportChange();
  ASSERT_TRUE(monitor.WaitForReadings(2, Patience));
  EXPECT_EQ(monitor.Current(), R::ReachableViaCarrierDataNetwork);
  ChangeTo(system, monitor, R::NotReachable);
  EXPECT_EQ(monitor.Current(), R::NotReachable);
}

TEST(ReachabilityMonitorTest, WithoutAChangeFeedItReadsAtItsIntervalAfterOneWarning) {
  struct Case {
    const char* what;
    bool withFeed;
    bool closeFeed;
  } cases[] = {
      {"no feed to open", false, false},
      {"the feed closes while running", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    FakeSystem system;
    ReachabilityMonitor monitor(system.Def(c.withFeed));
    monitor.Start();
    if (c.closeFeed) {
      system.CloseFeed();
      ASSERT_TRUE(monitor.WaitForReadings(2, Patience));
    }
    system.Set(R::ReachableViaCarrierDataNetwork);
    const std::uint64_t before = monitor.Readings();
    ASSERT_TRUE(monitor.WaitForReadings(before + 3, Patience));
    EXPECT_EQ(monitor.Current(), R::ReachableViaCarrierDataNetwork);
    EXPECT_FALSE(monitor.FollowsChanges());
    monitor.Stop();
    monitor.Start();  // the next engine run
    EXPECT_EQ(monitor.FollowsChanges(), c.withFeed);
    EXPECT_EQ(log.Count(LogType::Warning, "Reachability: cannot follow network changes"), 1);
  }
}

TEST(ReachabilityMonitorTest, AFailedListingReadsNotReachableAndWarnsOncePerOutage) {
  LogCapture log;
  FakeSystem system;
  ReachabilityMonitor monitor(system.Def(true));
  monitor.Start();
  ChangeTo(system, monitor, std::nullopt);
  EXPECT_EQ(monitor.Current(), R::NotReachable);
  ChangeTo(system, monitor, std::nullopt);
  EXPECT_EQ(log.Count(LogType::Warning, "Reachability: cannot list network interfaces: Too many open files"), 1);

  ChangeTo(system, monitor, R::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(monitor.Current(), R::ReachableViaLocalAreaNetwork);
  ChangeTo(system, monitor, std::nullopt);
  EXPECT_EQ(log.Count(LogType::Warning, "cannot list network interfaces"), 2) << "a new outage";
}

TEST(ReachabilityMonitorTest, StopKeepsTheLastReadingAndAStartReadsAfresh) {
  FakeSystem system;
  ReachabilityMonitor monitor(system.Def(true));
  monitor.Start();
  monitor.Stop();
  monitor.Stop();
  EXPECT_FALSE(monitor.Running());
  EXPECT_FALSE(monitor.FollowsChanges());
  system.Set(R::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(monitor.Current(), R::ReachableViaLocalAreaNetwork);

  monitor.Start();
  EXPECT_EQ(monitor.Current(), R::ReachableViaCarrierDataNetwork);
  ChangeTo(system, monitor, R::NotReachable);
  EXPECT_EQ(monitor.Current(), R::NotReachable) << "the new thread follows the new feed";
}

}  // namespace
}  // namespace tf
