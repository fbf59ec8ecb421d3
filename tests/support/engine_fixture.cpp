/*
 * Each test gets the engine started before it and shut down after it, and moves time itself by
 * running frames, either a given number or until the virtual clock has advanced far enough.
 */
#include "tests/support/engine_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/tags.h"
#include "platform/engine/time.h"

namespace tf::testing {

void EngineTest::SetUp() {
  Application::SetContentPath(Fixture("content"));
  Tags::Load(Fixture("content/tags.json"));
  Resources::UnloadAll();
  Engine::Initialize({});
}

void EngineTest::TearDown() { Engine::Shutdown(); }

void EngineTest::Frames(int count) {
  for (int i = 0; i < count; ++i) Engine::RunFrame();
}

void EngineTest::RunFor(double seconds) {
  // The small slack absorbs rounding in the summed frame times: 0.5 s is 30 frames of 1/60 s, and
  // a sum a hair short of 0.5 would otherwise run a 31st.
  double end = Time::unscaledTime() + seconds - 1e-9;
  while (Time::unscaledTime() < end) Engine::RunFrame();
}

std::filesystem::path EngineTest::TempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "tinyfixes" /
                              (std::string(info->test_suite_name()) + "." + info->name());
  // The path is the same on every run of a test, so leftovers go first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path EngineTest::Fixture(const std::string& relative) {
  return std::filesystem::path(TF_FIXTURES_DIR) / relative;
}

}  // namespace tf::testing
