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
#include "platform/services/remote_config_stand_in.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"

namespace {

const std::filesystem::path Content = TF_CONTENT_DIR;

TEST(AutoplayTest, EveryCatalogueLevelIsWonThroughTheFlow) {
  if (!std::filesystem::exists(Content / "Resources/Levels/catalogue.json"))
    GTEST_SKIP() << "no level catalogue shipped yet";
  auto data = std::filesystem::path(::testing::TempDir()) / "tinyfixes-autoplay";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);

  tf::Application::SetPersistentDataPath(data);
  tf::Application::SetContentPath(Content);
  tf::PlayerPrefs::DeleteAll();
  tf::Tags::Load(Content / "tags.json");
  tf::Resources::UnloadAll();
  tf::ServiceSettings::Load(Content / "services.json");
  tf::ServiceSettings::Override("/privacy/autoAccept", true);
  // The shipped template may assign this installation an A/B level order; the run plays the
  // authored order so that it covers every shipped level exactly once.
  nlohmann::json remote = nlohmann::json::parse(std::ifstream(Content / "remote_config.json"), nullptr, false);
  if (remote.is_object() && remote.contains("parameters")) {
    remote["parameters"].erase("LevelName_71_85");
    std::ofstream(data / "remote_config.json") << remote.dump();
    tf::RemoteConfigStandIn::UseTemplate((data / "remote_config.json").string());
  }
  ASSERT_TRUE(tf::SceneManager::LoadBuildList());

  tf::Engine::Initialize({});
  ASSERT_TRUE(tf::Engine::Boot());
  std::ostringstream report;
  AutoplayLimits limits;
  // TF_AUTOPLAY_SHOTS=<folder> keeps a picture of every level in play and completed.
  if (const char* shots = std::getenv("TF_AUTOPLAY_SHOTS")) limits.screenshotDir = shots;
  int result = RunAutoplay(0, report, limits);
  std::cout << report.str();
  const int levels = GetRemoteLevels::Instance ? static_cast<int>(GetRemoteLevels::Instance->levelNames.size()) : 0;
  tf::Engine::Shutdown();
  tf::PlayerPrefs::DeleteAll();
  EXPECT_GT(levels, 0);
  EXPECT_EQ(result, 0) << report.str();
}

}  // namespace
