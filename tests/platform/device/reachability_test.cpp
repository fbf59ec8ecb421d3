#include <gtest/gtest.h>

#include "platform/device/reachability.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

using ReachabilityTest = testing::EngineTest;

NetworkInterfaceInfo Iface(const char* name, bool up = true, bool running = true, bool loopback = false,
                           bool ip = true) {
  return {name, up, running, loopback, ip};
}

TEST_F(ReachabilityTest, InterfaceListingsGiveTheReachability) {
  using R = NetworkReachability;
  struct Case {
    const char* what;
    std::vector<NetworkInterfaceInfo> interfaces;
    R expected;
  } cases[] = {
      {"nothing listed", {}, R::NotReachable},
      {"loopback only", {Iface("lo", true, true, true)}, R::NotReachable},
      {"cable up", {Iface("lo", true, true, true), Iface("eth0")}, R::ReachableViaLocalAreaNetwork},
      {"wireless up", {Iface("wlan0")}, R::ReachableViaLocalAreaNetwork},
      {"cable down", {Iface("eth0", false, false)}, R::NotReachable},
      {"up without carrier", {Iface("docker0", true, false)}, R::NotReachable},
      {"link-layer entry only", {Iface("eth0", true, true, false, false)}, R::NotReachable},
      {"modem", {Iface("wwan0")}, R::ReachableViaCarrierDataNetwork},
      {"modem and wireless", {Iface("rmnet0"), Iface("wlp2s0")}, R::ReachableViaLocalAreaNetwork},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Reachability::FromInterfaces(c.interfaces), c.expected);
  }
}

TEST_F(ReachabilityTest, TheRealTestAgreesWithTheSystemListing) {
  // Whatever this machine's network is, the live answer is the listing's reading.
  EXPECT_EQ(Reachability::internetReachability(), Reachability::FromInterfaces(Reachability::Interfaces()));
}

TEST_F(ReachabilityTest, OverrideWinsUntilClearedOrTheEngineRestarts) {
  const NetworkReachability real = Reachability::internetReachability();
  Reachability::SetOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Reachability::internetReachability(), NetworkReachability::NotReachable);
  Reachability::SetOverride(std::nullopt);
  EXPECT_EQ(Reachability::internetReachability(), real);

  Reachability::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  TearDown();
  SetUp();
  EXPECT_EQ(Reachability::internetReachability(), real);
}

TEST_F(ReachabilityTest, WifiPickerRequestsAreRecordedUnlessUnavailable) {
  LogCapture log;
  EXPECT_TRUE(Reachability::OpenWifiPicker());
  EXPECT_EQ(Reachability::WifiPickerRequests(), 1);
  EXPECT_EQ(log.Count(LogType::Message, PickWifiNetworkAction), 1);

  Reachability::SetWifiPickerAvailable(false);
  EXPECT_FALSE(Reachability::OpenWifiPicker());
  EXPECT_EQ(Reachability::WifiPickerRequests(), 1);
}

}  // namespace
}  // namespace tf
