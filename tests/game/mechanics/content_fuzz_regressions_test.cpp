#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/application.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/tags.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fuzz_regressions.h"

namespace tf {
namespace {

class ContentFuzzRegressionsTest : public testing::EngineTest {};

// Each kept input goes the fuzz target's way: the file reader, then the loader on the shipped
// content with every component type of the game, on a fresh engine. Either it loads, or it is
// refused with a reason and leaves nothing.
TEST_F(ContentFuzzRegressionsTest, KeptInputsLoadOrAreRefusedCleanly) {
  const std::filesystem::path content = TF_CONTENT_DIR;
  Application::SetContentPath(content);
  Tags::Load(content / "tags.json");
  const auto files = testing::FuzzRegressions("content");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    LogCapture log;
    nlohmann::json document = ContentLoader::ReadJsonFile(file.string());
    if (document.is_discarded()) {
      EXPECT_EQ(log.Count(LogType::Error, file.string()), 1);
      continue;
    }
    Engine::Shutdown();
    Resources::UnloadAll();
    Engine::Initialize({});
    Scene& scene = SceneManager::GetActiveScene();
    const size_t before = scene.objects().size();
    BuildResult result = ContentLoader::Build(document, "level.json", scene);
    if (!result.ok()) {
      EXPECT_TRUE(result.roots.empty());
      EXPECT_EQ(scene.objects().size(), before);
      EXPECT_GE(log.Count(LogType::Error, "level.json: "), 1);
    }
  }
}

}  // namespace
}  // namespace tf
