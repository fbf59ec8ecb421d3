// Cold loads with nothing cached (prefabs, assets, sprites, textures and materials all
// forgotten before each), headless and in a window, against parsing the same JSON in the same
// run. Sprites read only their files' declared sizes while loading; their pixels are made when
// something draws them, so a headless load makes none and a window makes only what it shows,
// at the size it shows it.
//
//   BM_ColdLevel/<target>/<level>  the shipped level's prefab read, built and woken, then one
//                                  engine frame (its Start, a physics step and, in a window,
//                                  the first drawing, where the pixels are made). load_ms is
//                                  that; parse_ms reads and parses the level's own JSON file;
//                                  ratio = load_ms / parse_ms.
//   BM_ColdGameScene/<target>      the game scene "Gameplay" loaded with the first catalogue
//                                  level pinned, and its first frame (the level is created in
//                                  it and, in a window, drawn); parse_ms parses Gameplay.json
//                                  and the level's file.
//
// <target> is headless (nothing open) or window: a 540 x 960 window on SDL's offscreen video
// driver, drawn by the software renderer, the logical 1080 x 1920 screen scaled into it.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/flow/main_controller.h"
#include "game/flow/sdk_bridge.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/tags.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"
#include "platform/storage/player_prefs.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path ContentDir = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

SdkBridge::QuietBackend quietSdk;

enum class Target { Headless, Window };

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A fresh engine with the shipped content and, for a window run, a window open on SDL's
// offscreen driver; false when the window cannot open.
bool StartEngine(Target target) {
  tf::Engine::Initialize({});
  tf::Application::SetContentPath(ContentDir);
  tf::Tags::Load(ContentDir / "tags.json");
  SdkBridge::Use(&quietSdk);
  tf::PlayerPrefs::SetInt("Levels", 1);
  tf::PlayerPrefs::SetInt("VisibleLevels", 1);
  if (target == Target::Headless) return true;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  return tf::Graphics::OpenWindow({"cold load bench", 540, 960});
}

// Which renderer drew, into how many real pixels: the window is shrunk to fit the display.
std::string TargetLabel() {
  SDL_RendererInfo info{};
  int w = 0, h = 0;
  if (!tf::Graphics::sdl() || SDL_GetRendererInfo(tf::Graphics::sdl(), &info) != 0) return "headless";
  SDL_GetRendererOutputSize(tf::Graphics::sdl(), &w, &h);
  return std::string(info.name) + " " + std::to_string(w) + "x" + std::to_string(h);
}

void StopEngine() {
  tf::Engine::Shutdown();
  tf::Resources::UnloadAll();
  tf::Sprite::UnloadAll();
  SdkBridge::Use(nullptr);
}

// What a cold load finds: nothing read yet. Only while no object refers to any of it.
void ForgetContent() {
  tf::Resources::UnloadAll();
  tf::Sprite::UnloadAll();
}

double ParseMs(const std::vector<std::string>& files) {
  const auto start = Clock::now();
  for (const std::string& file : files) benchmark::DoNotOptimize(tf::ContentLoader::ReadJsonFile(file));
  return MsSince(start);
}

std::string LevelFile(const std::string& level) {
  return (ContentDir / "Resources/Levels" / (level + ".json")).string();
}

void Report(benchmark::State& state, const std::string& label, double loadMs, double parseMs) {
  state.SetLabel(label);
  const double runs = static_cast<double>(state.iterations());
  state.counters["load_ms"] = loadMs / runs;
  state.counters["parse_ms"] = parseMs / runs;
  state.counters["ratio"] = loadMs / parseMs;
}

void BM_ColdLevel(benchmark::State& state, Target target, std::string level) {
  if (!StartEngine(target)) {
    state.SkipWithError("no window on the offscreen video driver");
    return;
  }
  tf::GameObject* eye = tf::GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform().SetPosition({0, 0, -10});
  eye->AddComponent<tf::Camera>()->orthographicSize = 11;
  double loadMs = 0, parseMs = 0;
  bool failed = false;
  for (auto _ : state) {
    ForgetContent();
    const auto start = Clock::now();
    const tf::Prefab* prefab = tf::Resources::LoadPrefab("Levels/" + level);
    tf::GameObject* root = prefab ? tf::Instantiate(prefab) : nullptr;
    if (root) tf::Engine::RunFrame();
    const double ms = MsSince(start);
    loadMs += ms;
    const double parse = ParseMs({LevelFile(level)});
    parseMs += parse;
    state.SetIterationTime((ms + parse) / 1e3);
    failed = failed || !root;
    if (root) tf::Lifecycle::DestroyImmediate(*root);
  }
  const std::string label = TargetLabel();
  StopEngine();
  if (failed) return state.SkipWithError("the level did not build");
  Report(state, label, loadMs, parseMs);
}

void BM_ColdGameScene(benchmark::State& state, Target target, std::string level) {
  if (!StartEngine(target) || !tf::SceneManager::LoadBuildList()) {
    state.SkipWithError("no window on the offscreen video driver, or no scene list");
    return;
  }
  _MainController::PinnedLevel = level;
  const std::vector<std::string> files = {(ContentDir / "Scenes/Gameplay.json").string(), LevelFile(level)};
  double loadMs = 0, parseMs = 0;
  bool failed = false;
  for (auto _ : state) {
    tf::SceneManager::CreateEmptyScene("Empty");
    ForgetContent();
    const auto start = Clock::now();
    const bool loaded = tf::SceneManager::LoadSceneNow("Gameplay");
    if (loaded) tf::Engine::RunFrame();
    const double ms = MsSince(start);
    loadMs += ms;
    const double parse = ParseMs(files);
    parseMs += parse;
    state.SetIterationTime((ms + parse) / 1e3);
    failed = failed || !loaded || !_MainController::instance || !_MainController::instance->CurrLevel;
  }
  tf::SceneManager::CreateEmptyScene("Empty");
  _MainController::PinnedLevel.clear();
  const std::string label = TargetLabel();
  StopEngine();
  if (failed) return state.SkipWithError("the game scene did not come up with its level");
  Report(state, label, loadMs, parseMs);
}

const bool registered = [] {
  nlohmann::json catalogue = tf::ContentLoader::ReadJsonFile((ContentDir / "Resources/Levels/catalogue.json").string());
  std::vector<std::string> levels;
  if (catalogue.is_object() && catalogue["levels"].is_array())
    for (const auto& name : catalogue["levels"]) levels.push_back(name.get<std::string>());
  const std::pair<Target, const char*> targets[] = {{Target::Headless, "headless"}, {Target::Window, "window"}};
  for (const auto& [target, name] : targets) {
    if (!levels.empty())
      benchmark::RegisterBenchmark((std::string("BM_ColdGameScene/") + name).c_str(), BM_ColdGameScene, target,
                                   levels.front())
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(5);
    for (const std::string& level : levels)
      benchmark::RegisterBenchmark((std::string("BM_ColdLevel/") + name + "/" + level).c_str(), BM_ColdLevel, target,
                                   level)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(5);
  }
  return true;
}();

}  // namespace
