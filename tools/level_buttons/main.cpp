// level_buttons: makes the level-selection button of every catalogue level. For each name it
// draws the level's play scene offscreen, as the game camera frames it, and shrinks the whole
// screen to a small PNG, content/sprites/thumbs/<name>.png; and it writes
// content/Resources/SelectionBtns/<name>.json, which places the shared button prefab with that
// picture, unless that file exists already (a hand-made button is kept). Re-run it whenever the
// catalogue grows or a level's look changes:
//
//   build/tools/level_buttons [CONTENT_DIR] [NAME...]
//
// Without names it takes every name of Resources/Levels/catalogue.json. A level that cannot be
// built is one error line; the others are still made, and the exit code is 1.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/flow/get_remote_levels.h"
#include "game/flow/level_manager.h"
#include "game/flow/sdk_bridge.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/tags.h"
#include "platform/engine/transform.h"
#include "platform/render/graphics.h"

namespace fs = std::filesystem;

namespace {

// The picture area of the shared button prefab: the phone screen's shape, about a fifth of it.
constexpr int ThumbWidth = 216, ThumbHeight = 384;
// The game camera: what a player sees of a level.
constexpr float OrthographicSize = 11;
const tf::Color Background{0.93f, 0.95f, 0.98f, 1};

// Averages every source pixel that falls in each thumbnail pixel, so thin outlines survive
// the shrink instead of flickering in and out as point sampling would make them.
SDL_Surface* Shrink(SDL_Surface* frame) {
  SDL_Surface* thumb = SDL_CreateRGBSurfaceWithFormat(0, ThumbWidth, ThumbHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  const auto* src = static_cast<const Uint32*>(frame->pixels);
  const int stride = frame->pitch / 4;
  for (int ty = 0; ty < ThumbHeight; ++ty)
    for (int tx = 0; tx < ThumbWidth; ++tx) {
      const int x0 = tx * frame->w / ThumbWidth, x1 = (tx + 1) * frame->w / ThumbWidth;
      const int y0 = ty * frame->h / ThumbHeight, y1 = (ty + 1) * frame->h / ThumbHeight;
      unsigned long sum[4] = {0, 0, 0, 0}, count = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          Uint8 c[4];
          SDL_GetRGBA(src[y * stride + x], frame->format, &c[0], &c[1], &c[2], &c[3]);
          for (int k = 0; k < 4; ++k) sum[k] += c[k];
          ++count;
        }
      if (count == 0) count = 1;
      static_cast<Uint32*>(thumb->pixels)[ty * (thumb->pitch / 4) + tx] =
          SDL_MapRGBA(thumb->format, sum[0] / count, sum[1] / count, sum[2] / count, 255);
    }
  return thumb;
}

// Builds the level in a scene of its own with the game's camera and shows its play scene.
bool ShowLevel(const std::string& name) {
  tf::SceneManager::CreateEmptyScene("Thumbnail");
  tf::GameObject* eye = tf::GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform().SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<tf::Camera>();
  camera->orthographicSize = OrthographicSize;
  camera->backgroundColor = Background;
  const std::string path = "Levels/" + name;
  if (!tf::Resources::Exists(path)) {
    std::cerr << "level_buttons: no level resource " << path << "\n";
    return false;
  }
  const tf::Prefab* prefab = tf::Resources::LoadPrefab(path);
  tf::GameObject* level = prefab ? tf::Instantiate(prefab) : nullptr;
  if (!level) {
    std::cerr << "level_buttons: " << path << " could not be built (see above)\n";
    return false;
  }
  tf::Engine::RunFrame();  // Start of everything in it
  if (LevelManager* manager = LevelManager::instance) {
    if (manager->StoryScene) manager->StoryScene->SetActive(false);
    if (manager->PlayScene) manager->PlayScene->SetActive(true);
  }
  // Soft shapes build their meshes in their first steps; three frames (0.05 s) show them before
  // anything has visibly fallen.
  for (int i = 0; i < 3; ++i) tf::Engine::RunFrame();
  return true;
}

bool WriteThumbnail(const fs::path& file) {
  SDL_Surface* frame = tf::Graphics::CaptureSurface();
  if (!frame) return false;
  SDL_Surface* thumb = Shrink(frame);
  SDL_FreeSurface(frame);
  const bool saved = IMG_SavePNG(thumb, file.string().c_str()) == 0;
  if (!saved) std::cerr << "level_buttons: cannot write " << file << ": " << IMG_GetError() << "\n";
  SDL_FreeSurface(thumb);
  return saved;
}

void WriteButtonResource(const fs::path& file, const std::string& name) {
  if (fs::exists(file)) return;
  std::ofstream(file) << "{\n \"objects\": [\n  {\n   \"prefab\": \"SelectionBtns/Shared/LevelButton\",\n"
                      << "   \"id\": \"button\",\n   \"name\": \"" << name << "\",\n"
                      << "   \"inner\": { \"thumb\": { \"set\": { \"Image\": { \"sprite\": \"sprites/thumbs/" << name
                      << ".png\" } } } }\n  }\n ]\n}\n";
  std::cout << "level_buttons: wrote " << file << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path content = argc > 1 ? fs::path(argv[1]) : fs::path(TF_CONTENT_DIR);
  tf::Application::SetContentPath(content);
  tf::Application::SetPersistentDataPath(fs::temp_directory_path());
  tf::Tags::Load(content / "tags.json");
  std::vector<std::string> names(argv + std::min(argc, 2), argv + argc);
  if (names.empty()) names = GetRemoteLevels::ReadCatalogueFile("Levels/catalogue");
  if (names.empty()) return 1;  // the reader said why

  SdkBridge::QuietBackend quiet;
  SdkBridge::Use(&quiet);
  tf::Engine::Initialize({});
  if (!tf::Graphics::OpenOffscreen()) {
    std::cerr << "level_buttons: cannot open an offscreen surface\n";
    return 1;
  }
  const fs::path thumbs = content / "sprites/thumbs", buttons = content / "Resources/SelectionBtns";
  fs::create_directories(thumbs);
  fs::create_directories(buttons);
  int failures = 0;
  for (const std::string& name : names) {
    if (!ShowLevel(name) || !WriteThumbnail(thumbs / (name + ".png"))) {
      ++failures;
      continue;
    }
    WriteButtonResource(buttons / (name + ".json"), name);
  }
  tf::Engine::Shutdown();
  SdkBridge::Use(nullptr);
  std::cout << "level_buttons: " << names.size() - failures << " of " << names.size() << " level buttons made\n";
  return failures == 0 ? 0 : 1;
}
