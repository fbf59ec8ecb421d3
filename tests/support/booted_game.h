#pragma once
// The whole game as the program runs it headless: a fresh data folder, the shipped content and
// service settings (the SDK and every service stand-in with its threads), booted from the
// splash, with the privacy panel and the consent form answering themselves. Levels are played
// by name through the real flow, each in a fresh load of the game scene. For programs that
// measure the game's own frames (tests and benchmarks linking every library).

#include <filesystem>
#include <functional>
#include <string>

#include "game/flow/level_play.h"
#include "game/flow/main_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/tags.h"
#include "platform/services/journal.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"

namespace tf::testing {

class BootedGame {
 public:
  /// Boots the game with `content` in a fresh `dataDir`; ok() says whether its game scene came up.
  BootedGame(const std::filesystem::path& content, const std::filesystem::path& dataDir) {
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Application::SetPersistentDataPath(dataDir);
    Application::SetContentPath(content);
    PlayerPrefs::Open(dataDir / "prefs.sqlite");
    Journal::Open(dataDir / "journal.sqlite");
    Tags::Load(content / "tags.json");
    Resources::UnloadAll();
    ServiceSettings::Load(content / "services.json");
    ServiceSettings::Override("/privacy/autoAccept", true);
    ServiceSettings::Override("/consent/form/answerItself", true);
    if (!SceneManager::LoadBuildList()) return;
    Engine::Initialize({});
    ok_ = Engine::Boot() && RunUntil(90, [] { return _MainController::instance && _MainController::instance->IsStarted(); });
  }
  ~BootedGame() {
    _MainController::PinnedLevel.clear();
    Engine::Shutdown();
    Journal::Close();
    PlayerPrefs::Close();
  }
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;

  bool ok() const { return ok_; }

  /// Loads the game scene afresh with the level resource `name` and runs until its play has
  /// started; false when it does not within 10 s of game time.
  /// Each level plays as a player past the first levels sees it (they show the hint hand on
  /// their own), at the same progress every time.
  bool StartLevel(const std::string& name) {
    constexpr int Progress = 10;
    _MainController::PinnedLevel = name;
    PlayerPrefs::SetInt("Levels", Progress);
    PlayerPrefs::SetInt("VisibleLevels", Progress);
    const Ref<_MainController> before = _MainController::instance;
    SceneManager::LoadScene("Gameplay");
    return RunUntil(10, [&] { return !before && _MainController::instance && LevelPlay::Started() && LevelPlay::Name() == name; });
  }

  /// Runs frames until `done` or until `seconds` of game time have passed; whether `done` held.
  static bool RunUntil(double seconds, const std::function<bool()>& done) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (done()) return true;
      Engine::RunFrame();
    }
    return done();
  }

 private:
  bool ok_ = false;
};

}  // namespace tf::testing
