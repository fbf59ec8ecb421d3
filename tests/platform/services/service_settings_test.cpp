// Service settings from a file that may be wrong: values of the wrong type or range read as their
// fallbacks, a section of the wrong type gives way to what the command line sets, and the offline
// switch that the stand-ins read without the lock keeps up with every change.

#include "platform/services/service_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/device/reachability.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

class ServiceSettingsTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    ServiceSettings::Reset();
    EngineTest::TearDown();
  }
  void LoadText(const std::string& text) {
    auto file = TempDir() / "services.json";
    std::ofstream(file) << text;
    ASSERT_TRUE(ServiceSettings::Load(file));
  }
};

TEST_F(ServiceSettingsTest, NumbersATypeCannotHoldReadAsTheFallback) {
  LoadText(R"({"ads": {"huge": 1e20, "negative": -3e9, "fine": 7, "fraction": 2.5, "text": "9"}})");
  EXPECT_EQ(ServiceSettings::Value<int>("/ads/huge", -1), -1);
  EXPECT_EQ(ServiceSettings::Value<int>("/ads/negative", -1), -1);
  EXPECT_EQ(ServiceSettings::Value<unsigned>("/ads/fine", 0u), 7u);
  EXPECT_EQ(ServiceSettings::Value<int>("/ads/fraction", -1), 2);
  EXPECT_EQ(ServiceSettings::Value<int>("/ads/text", -1), -1);
  EXPECT_EQ(ServiceSettings::Value<double>("/ads/huge", 0.0), 1e20);
}

// Settings are found as a JSON pointer finds them, whichever way the pointer is written.
TEST_F(ServiceSettingsTest, PointersReadWhatTheyPointAt) {
  LoadText(R"({"ads": {"fill": 0.5, "": {"x": 3}, "a/b": 4, "m~n": 5, "list": [10, 20], "n": 1},
              "": 6})");
  const struct {
    const char* pointer;
    int value;  // -1: absent, the fallback
  } cases[] = {
      {"/ads/n", 1},      {"/ads//x", 3},     {"/ads/a~1b", 4},   {"/ads/m~0n", 5},  {"/ads/list/1", 20},
      {"/", 6},           {"/ads/none", -1},  {"/none/n", -1},    {"/ads/n/x", -1},  {"/ads/list/5", -1},
      {"/ads/fill/x", -1}, {"/ads/", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ServiceSettings::Value<int>(c.pointer, -1), c.value) << c.pointer;
  EXPECT_EQ(ServiceSettings::Value<double>("/ads/fill", 0.0), 0.5);
}

TEST_F(ServiceSettingsTest, ASectionOfTheWrongTypeGivesWayToTheCommandLine) {
  LoadText(R"({"privacy": 1, "network": {"offline": false}})");
  ServiceSettings::Override("/privacy/autoAccept", true);
  ServiceSettings::Override("/network/offline", true);
  EXPECT_TRUE(ServiceSettings::Value<bool>("/privacy/autoAccept", false));
  EXPECT_TRUE(ServiceSettings::Value<bool>("/network/offline", false));
}

TEST_F(ServiceSettingsTest, TheOfflineSwitchFollowsEveryWayTheSettingsChange) {
  Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
  struct Step {
    const char* what;
    std::function<void()> change;
    bool offline;
  } steps[] = {
      {"loaded on", [&] { LoadText(R"({"network": {"offline": true}})"); }, true},
      {"overridden off", [] { ServiceSettings::Override("/network/offline", false); }, false},
      {"the section replaced", [] { ServiceSettings::Override("/network", {{"offline", true}}); }, true},
      {"not a boolean", [] { ServiceSettings::Override("/network/offline", "yes"); }, false},
      {"a section of the wrong type", [&] { LoadText(R"({"network": 1})"); }, false},
      {"set over it", [] { ServiceSettings::Override("/network/offline", true); }, true},
      {"reset", [] { ServiceSettings::Reset(); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(ServiceSettings::Offline(), step.offline);
  }
  Reachability::SetOverride(NetworkReachability::NotReachable);
  EXPECT_TRUE(ServiceSettings::Offline()) << "no network the device reaches";
}

}  // namespace
}  // namespace tf
