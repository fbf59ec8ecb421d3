#include "game/flow/autoplay.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/flow/get_remote_levels.h"
#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/input/input_script.h"
#include "platform/render/window_events.h"
#include "platform/services/ad_overlay_model.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"

namespace {

struct FrameTimes {
  std::vector<double> ms;
  void Run() {
    auto begin = std::chrono::steady_clock::now();
    tf::Engine::RunFrame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
  }
  double Mean() const { return ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size(); }
  double P99() const {
    if (ms.empty()) return 0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(sorted.size() * 0.99))];
  }
};

// Runs frames until `done` holds or `seconds` of game time pass; false on timeout or quit.
bool RunUntil(FrameTimes& times, double seconds, const std::function<bool()>& done) {
  const double end = tf::Time::time() + seconds;
  while (!done()) {
    if (tf::Time::time() >= end || tf::Application::IsQuitRequested()) return false;
    times.Run();
  }
  return true;
}

bool PanelUp(const tf::Ref<tf::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// A person answers the rating panel before playing; autoplay declines, through the panel's own
// refusal button once it has appeared (2 s after the scene start).
void DismissRatingPanel(FrameTimes& times) {
  _MainController* c = _MainController::instance;
  if (!c || !PanelUp(c->RateUspanel)) return;
  for (tf::Button* button : c->RateUspanel->GetComponentsInChildren<tf::Button>(true)) {
    if (button->gameObject().name() != "NoThanksBtn") continue;
    tf::Ref<tf::Button> refusal = button;
    if (RunUntil(times, 5, [&] { return refusal && refusal->gameObject().activeInHierarchy(); })) refusal->Press();
    return;
  }
}

std::string LevelName(const _MainController& c) {
  std::string name = c.CurrLevel ? c.CurrLevel->name() : "";
  const std::string suffix = "(Clone)";
  if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
  return name;
}

}  // namespace

int RunAutoplay(int levels, std::ostream& out, const AutoplayLimits& limits) {
  FrameTimes boot;
  if (!RunUntil(boot, limits.firstLevelSeconds,
                [] { return _MainController::instance && _MainController::instance->IsStarted(); })) {
    out << "autoplay: the game scene did not come up within " << limits.firstLevelSeconds << " s\n";
    return 1;
  }
  if (levels <= 0) levels = GetRemoteLevels::Instance ? static_cast<int>(GetRemoteLevels::Instance->levelNames.size()) : 0;
  if (levels <= 0) {
    out << "autoplay: the catalogue has no levels to play\n";
    return 1;
  }
  auto shoot = [&](const std::string& file, int afterFrames) {
    if (limits.screenshotDir.empty()) return;
    std::filesystem::create_directories(limits.screenshotDir);
    tf::RequestScreenshot((limits.screenshotDir / file).string(), tf::Time::frameCount() + afterFrames);
  };
  int failures = 0;
  for (int i = 0; i < levels; ++i) {
    _MainController* controller = _MainController::instance;
    const int shown = tf::PlayerPrefs::GetInt("VisibleLevels");
    const std::string name = controller ? LevelName(*controller) : "";
    auto fail = [&](const std::string& why) {
      out << fmt::format("level {:>3} {:<16} FAILED: {}\n", shown, name, why);
      ++failures;
    };
    if (!controller || !controller->HasLevel() || !LevelManager::instance) {
      fail("no level object was created");
      return 1;
    }
    auto solution = tf::InputScript::Load(tf::Application::contentPath() / "Solutions" / (name + ".json"));
    if (!solution) {
      fail("no usable solution in Solutions/" + name + ".json");
      return 1;
    }
    FrameTimes play;
    DismissRatingPanel(play);
    // A player's taps land on an interstitial that covers the level, so the solution waits
    // until the ad has closed.
    if (!RunUntil(play, 10, [] {
          return LevelManager::instance && LevelManager::instance->IsPlaying() && !tf::AdOverlays::FullScreen();
        })) {
      fail("play did not start");
      return 1;
    }
    const double startedAt = tf::Time::time();
    play.ms.clear();
    tf::InputScript::Play(*solution);
    shoot(name + "-play.png", 60);
    tf::Ref<tf::GameObject> panel = controller->LevelCompPanel;
    bool won = RunUntil(play, limits.winSeconds, [&] { return PanelUp(panel); });
    tf::InputScript::Stop();
    if (!won) {
      fail(fmt::format("not won within {} s", limits.winSeconds));
      return 1;
    }
    out << fmt::format("level {:>3} {:<16} won in {:6.2f} s  frames {:5}  frame mean {:.3f} ms  p99 {:.3f} ms\n", shown,
                       name, tf::Time::time() - startedAt, play.ms.size(), play.Mean(), play.P99());
    shoot(name + "-complete.png", 30);
    if (i + 1 == levels) {
      FrameTimes last;  // let the completion panel's screenshot happen
      RunUntil(last, 0.6, [] { return false; });
      break;
    }
    FrameTimes next;
    if (!RunUntil(next, limits.nextLevelSeconds,
                  [controller = tf::Ref<_MainController>(controller)] {
                    return _MainController::instance && _MainController::instance != controller.get() &&
                           _MainController::instance->IsStarted();
                  })) {
      out << "autoplay: the next level's scene did not come up\n";
      return 1;
    }
  }
  return failures == 0 ? 0 : 1;
}
