/*
 * Checks how a list of network interfaces becomes one reachability answer, how an override
 * replaces the live answer, and how the Wi-Fi picker behaves. The rules are tested on hand-made
 * listings, then the live answer is compared with this machine's own listing. The picker is
 * followed through its request count, its log message and the focus and pause notifications that
 * reach a behaviour in the scene.
 */
#include <gtest/gtest.h>

#include "platform/device/reachability.h"

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

using ReachabilityTest = testing::EngineTest;

// The defaults describe a working link, so a case spells out only what differs from that.
NetworkInterfaceInfo Iface(const char* name, bool up = true, bool running = true, bool loopback = false,
                           bool ip = true) {
  return {name, up, running, loopback, ip};
}

TEST_F(ReachabilityTest, InterfaceListingsGiveTheReachability) {
  using R = NetworkReachability;
  // An interface counts only if it is up, running, not loopback and has an IP address. Names then
  // separate modems (wwan0, rmnet0) from the rest, and a local link wins over a modem even when
  // the modem is listed first.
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
  // An empty value removes the override, so the live answer shows again.
  Reachability::SetOverride(std::nullopt);
  EXPECT_EQ(Reachability::internetReachability(), real);

  // This override is left in place on purpose: the restart below has to clear it.
  Reachability::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  // Restarts the engine inside the test by calling the fixture's own steps; the framework's later
  // TearDown then ends the second run.
  TearDown();
  SetUp();
  EXPECT_EQ(Reachability::internetReachability(), real);
}

TEST_F(ReachabilityTest, WifiPickerRequestsAreRecordedUnlessUnavailable) {
  LogCapture log;
  EXPECT_TRUE(Reachability::OpenWifiPicker());
  EXPECT_EQ(Reachability::WifiPickerRequests(), 1);
  EXPECT_EQ(log.Count(LogType::Message, PickWifiNetworkAction), 1);

  // With the picker unavailable the call returns false and the request count stays at 1.
  Reachability::SetWifiPickerAvailable(false);
  EXPECT_FALSE(Reachability::OpenWifiPicker());
  EXPECT_EQ(Reachability::WifiPickerRequests(), 1);
}

// Notes the app-cycle notifications the app's behaviours receive.
class AppCycleProbe : public Behaviour {
 public:
  // Kept in order of arrival, because the order is part of what is tested.
  std::vector<std::string> seen;
  void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

TEST_F(ReachabilityTest, ThePickerCoversTheAppUntilThePersonGoesBack) {
  auto* probe = GameObject::Create("Probe")->AddComponent<AppCycleProbe>();
  Frames(1);
  ASSERT_TRUE(Reachability::OpenWifiPicker());
  // The second request is counted, but it must not send another blur and pause.
  ASSERT_TRUE(Reachability::OpenWifiPicker()) << "asked again while up: still one screen";
  EXPECT_TRUE(Reachability::IsWifiPickerOpen());
  EXPECT_EQ(Reachability::WifiPickerRequests(), 2);
  Reachability::CloseWifiPicker();
  Reachability::CloseWifiPicker();
  EXPECT_FALSE(Reachability::IsWifiPickerOpen());
  // Two opens and two closes still give four notifications. Leaving mirrors entering: focus is
  // lost before the pause and regained after the resume.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

}  // namespace
}  // namespace tf
