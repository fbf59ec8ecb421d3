// Scene and prefab documents: raw bytes through the file reader, then whatever parses through
// the loader into a fresh headless engine. A refused document must say why and leave nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/engine/application.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/tags.h"

namespace {

std::filesystem::path scratch;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);  // every refused input logs; the fuzzer's speed is in I/O otherwise
  scratch = std::filesystem::temp_directory_path() / ("tf-fuzz-content-" + std::to_string(getpid()));
  std::filesystem::create_directories(scratch);
  tf::Application::SetPersistentDataPath(scratch);
  tf::Application::SetContentPath(TF_CONTENT_DIR);
  tf::Tags::Load(std::filesystem::path(TF_CONTENT_DIR) / "tags.json");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = (scratch / "level.json").string();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  nlohmann::json document = tf::ContentLoader::ReadJsonFile(file);
  if (document.is_discarded()) return 0;

  tf::Resources::UnloadAll();
  tf::Engine::Initialize({});
  tf::Scene& scene = tf::SceneManager::GetActiveScene();
  const size_t before = scene.objects().size();
  tf::BuildResult result = tf::ContentLoader::Build(document, "level.json", scene);
  if (!result.ok() && (!result.roots.empty() || scene.objects().size() != before)) {
    std::fprintf(stderr, "refused document left %zu roots and %zu objects behind\n", result.roots.size(),
                 scene.objects().size() - before);
    std::abort();
  }
  tf::Engine::Shutdown();
  return 0;
}
