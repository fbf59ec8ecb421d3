// Service settings from a file that may be wrong: values of the wrong type or range read as their
// fallbacks, and a section of the wrong type gives way to what the command line sets.

#include "platform/services/service_settings.h"

#include <gtest/gtest.h>

#include <fstream>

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

TEST_F(ServiceSettingsTest, ASectionOfTheWrongTypeGivesWayToTheCommandLine) {
  LoadText(R"({"privacy": 1, "network": {"offline": false}})");
  ServiceSettings::Override("/privacy/autoAccept", true);
  ServiceSettings::Override("/network/offline", true);
  EXPECT_TRUE(ServiceSettings::Value<bool>("/privacy/autoAccept", false));
  EXPECT_TRUE(ServiceSettings::Value<bool>("/network/offline", false));
}

}  // namespace
}  // namespace tf
