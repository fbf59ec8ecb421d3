// Plays every level of the shipped catalogue, from the splash on, the way
// `tinyfixes --headless --accept-privacy --autoplay 0` does: content regressions fail here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/flow/autoplay.h"
#include "game/flow/get_remote_levels.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/tags.h"
#include "platform/render/texture.h"
#include "platform/services/remote_config_stand_in.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"

namespace {

const std::filesystem::path Content = TF_CONTENT_DIR;

// A fresh installation with the shipped content, booted; `levelOrder` replaces the template's
// remote level order (an empty one removes it, so the authored catalogue order plays).
class AutoplayTest : public ::testing::Test {
 protected:
  void Boot(const std::string& levelOrder = "", bool offline = false) {
    // A folder per test: ctest runs them side by side.
    auto data = std::filesystem::path(::testing::TempDir()) /
                ("tinyfixes-autoplay-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    tf::Application::SetPersistentDataPath(data);
    tf::Application::SetContentPath(Content);
    tf::PlayerPrefs::DeleteAll();
    tf::Tags::Load(Content / "tags.json");
    tf::Resources::UnloadAll();
    tf::ServiceSettings::Load(Content / "services.json");
    tf::ServiceSettings::Override("/privacy/autoAccept", true);
    if (offline) tf::ServiceSettings::Override("/network/offline", true);
    nlohmann::json remote = nlohmann::json::parse(std::ifstream(Content / "remote_config.json"), nullptr, false);
    ASSERT_TRUE(remote.is_object() && remote.contains("parameters"));
    remote["parameters"].erase("LevelName_71_85");
    if (!levelOrder.empty()) remote["parameters"]["LevelName_71_85"] = {{"defaultValue", {{"value", levelOrder}}}};
    std::ofstream(data / "remote_config.json") << remote.dump();
    tf::RemoteConfigStandIn::UseTemplate((data / "remote_config.json").string());
    ASSERT_TRUE(tf::SceneManager::LoadBuildList());
    tf::Engine::Initialize({});
    ASSERT_TRUE(tf::Engine::Boot());
  }
  void TearDown() override {
    tf::Engine::Shutdown();
    tf::PlayerPrefs::DeleteAll();
  }
  std::ostringstream report;
};

TEST_F(AutoplayTest, EveryCatalogueLevelIsWonThroughTheFlow) {
  if (!std::filesystem::exists(Content / "Resources/Levels/catalogue.json"))
    GTEST_SKIP() << "no level catalogue shipped yet";
  Boot();
  AutoplayLimits limits;
  // TF_AUTOPLAY_SHOTS=<folder> keeps a picture of every level in play and completed.
  if (const char* shots = std::getenv("TF_AUTOPLAY_SHOTS")) limits.screenshotDir = shots;
  const std::uint64_t rasterised = tf::Texture::rasterisations();
  int result = RunAutoplay(0, report, limits);
  std::cout << report.str();
  if (limits.screenshotDir.empty())
    EXPECT_EQ(tf::Texture::rasterisations(), rasterised) << "nothing draws headless, so no sprite needs pixels";
  const int levels = GetRemoteLevels::Instance ? static_cast<int>(GetRemoteLevels::Instance->levelNames.size()) : 0;
  EXPECT_GT(levels, 0);
  EXPECT_EQ(result, 0) << report.str();
}

TEST_F(AutoplayTest, NamedLevelsPlayInTheirOrder) {
  Boot();
  EXPECT_EQ(RunAutoplay({"Socks1", "Dirt1"}, report), 0) << report.str();
  const std::string text = report.str();
  EXPECT_NE(text.find("level   1 Socks1"), std::string::npos) << text;
  EXPECT_NE(text.find("level   2 Dirt1"), std::string::npos) << text;
}

// An installation that a remote order assigns two levels never sees the rest of the catalogue.
TEST_F(AutoplayTest, AFullRunReportsCatalogueLevelsARemoteOrderLeftOut) {
  Boot(R"({"caseNumber":3,"levels":["Dirt1","Strawberry1"]})");
  EXPECT_EQ(RunAutoplay(0, report), 1);
  const std::string text = report.str();
  EXPECT_NE(text.find("won"), std::string::npos) << text;
  EXPECT_NE(text.find("autoplay: catalogue levels not played: Stones1, Turnip1,"), std::string::npos) << text;
}

// Offline, the no-internet panel stops game time until a person answers it: autoplay must still
// end, and say why.
TEST_F(AutoplayTest, AWaitWhileGameTimeStandsStillEndsAndSaysWhy) {
  Boot("", /*offline=*/true);
  AutoplayLimits limits;
  limits.firstLevelSeconds = 20;
  EXPECT_EQ(RunAutoplay(1, report, limits), 1);
  EXPECT_NE(report.str().find("game time stood still"), std::string::npos) << report.str();
}

}  // namespace
