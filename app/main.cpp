#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/command_line.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/tags.h"
#include "platform/storage/player_prefs.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto line = tf::ParseCommandLine(argc, argv, exitCode);
  if (!line) return exitCode;

  std::error_code error;
  std::filesystem::create_directories(line->dataDir, error);
  if (error) {
    std::cerr << "tinyfixes: cannot create the data folder " << line->dataDir << ": " << error.message() << "\n";
    return 1;
  }
  tf::Application::SetPersistentDataPath(line->dataDir);
  tf::PlayerPrefs::Open(line->dataDir / "prefs.sqlite");
  tf::Application::SetContentPath(line->contentDir);
  tf::Tags::Load(line->contentDir / "tags.json");
  if (!tf::SceneManager::LoadBuildList()) return 1;
  if (!line->scene.empty() && !std::filesystem::is_regular_file(line->contentDir / "Scenes" / (line->scene + ".json"))) {
    std::cerr << "tinyfixes: no scene named '" << line->scene << "'\n";
    return 2;
  }

  tf::EngineOptions options;
  options.headless = line->headless;
  tf::Engine::Initialize(options);
  if (!tf::Engine::Boot(line->scene)) return 1;
  tf::Engine::Run(line->frames);
  tf::Engine::Shutdown();
  tf::PlayerPrefs::Close();
  return 0;
}
