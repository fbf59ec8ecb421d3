// What content may name: paths inside the content folder, never beside or above it.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// Two dots count only as a whole path step: "a..b/c.svg" is accepted, while "sprites/../../x.svg"
// is refused although it begins inside the folder. An empty path, an absolute one and one with
// backslashes are refused as well.
TEST(ResourcesTest, ContentPathsStayInsideTheContentFolder) {
  const struct {
    const char* path;
    bool inside;
  } cases[] = {
      {"sprites/levels/dirt/bin.svg", true}, {"sounds/pop.wav", true},  {"a..b/c.svg", true},
      {"", false},                          {"/etc/passwd", false},    {"../outside.svg", false},
      {"sprites/../../x.svg", false},        {"sprites\\..\\x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Resources::IsContentPath(c.path), c.inside) << c.path;
}

// The content path belongs to the whole program, so a test that points it at a temporary folder
// has to put it back for those that follow.
class BuildListTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    Application::SetContentPath(saved_);
    EngineTest::TearDown();
  }
  // Initialised when the fixture is constructed, before the test body changes the path.
  std::filesystem::path saved_ = Application::contentPath();
};

TEST_F(BuildListTest, AScenePathInTheBuildListIsRefused) {
  const std::filesystem::path content = TempDir();
  std::filesystem::create_directories(content / "Scenes");
  // The stream is a temporary, so the file is written and closed by the end of the statement,
  // before the engine reads it.
  std::ofstream(content / "Scenes" / "build.json") << R"({"scenes": ["../../outside"]})";
  Application::SetContentPath(content);
  LogCapture log;
  EXPECT_FALSE(SceneManager::LoadBuildList());
  EXPECT_EQ(log.Count(LogType::Error, "expected scene names, not the path"), 1);
}

// A level prefab outlives one scene change after it was last handed out and goes at the second,
// while a shared prefab stays through both.
TEST_F(BuildListTest, ALevelPrefabIsKeptWhileAScenesMayUseItAndSharedPrefabsStay) {
  const std::filesystem::path content = TempDir();
  std::filesystem::create_directories(content / "Scenes");
  std::filesystem::create_directories(content / "Resources" / "Levels");
  std::filesystem::create_directories(content / "Resources" / "Prefabs");
  std::ofstream(content / "Scenes" / "build.json") << R"({"scenes": ["Play"]})";
  std::ofstream(content / "Scenes" / "Play.json") << R"({"objects": []})";
  std::ofstream(content / "Resources" / "Levels" / "Tiny.json") << R"({"objects": [{"name": "Tiny"}]})";
  std::ofstream(content / "Resources" / "Prefabs" / "Piece.json") << R"({"objects": [{"name": "Piece"}]})";
  Application::SetContentPath(content);
  // Starts from an empty cache, so what is found there later was loaded by this test.
  Resources::UnloadAll();
  ASSERT_TRUE(SceneManager::LoadBuildList());
  ASSERT_NE(Resources::LoadPrefab("Levels/Tiny"), nullptr);
  ASSERT_NE(Resources::LoadPrefab("Prefabs/Piece"), nullptr);

  ASSERT_TRUE(SceneManager::LoadSceneNow("Play"));
  EXPECT_TRUE(Resources::IsPrefabCached("Levels/Tiny")) << "the scene just loaded may have been built from it";
  // Tiny was handed out before the first Play. That load kept it, and this one replaces the first
  // Play, the last scene that could have used it.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Play"));
  EXPECT_FALSE(Resources::IsPrefabCached("Levels/Tiny")) << "both scenes that could use it are gone";
  EXPECT_TRUE(Resources::IsPrefabCached("Prefabs/Piece"));

  // Asking again starts the count afresh, so the next load must keep the prefab; the same pointer
  // coming back below shows that it did.
  const Prefab* again = Resources::LoadPrefab("Levels/Tiny");
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Play"));
  EXPECT_EQ(Resources::LoadPrefab("Levels/Tiny"), again) << "handed out again, it stays for the next scene";
  EXPECT_NE(Instantiate(again), nullptr);
  // Drops the prefabs read from the temporary folder, so no later test is given them from the
  // cache.
  Resources::UnloadAll();
}

}  // namespace
}  // namespace tf
