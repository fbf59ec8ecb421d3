// What content may name: paths inside the content folder, never beside or above it.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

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

class BuildListTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    Application::SetContentPath(saved_);
    EngineTest::TearDown();
  }
  std::filesystem::path saved_ = Application::contentPath();
};

TEST_F(BuildListTest, AScenePathInTheBuildListIsRefused) {
  const std::filesystem::path content = TempDir();
  std::filesystem::create_directories(content / "Scenes");
  std::ofstream(content / "Scenes" / "build.json") << R"({"scenes": ["../../outside"]})";
  Application::SetContentPath(content);
  LogCapture log;
  EXPECT_FALSE(SceneManager::LoadBuildList());
  EXPECT_EQ(log.Count(LogType::Error, "expected scene names, not the path"), 1);
}

}  // namespace
}  // namespace tf
