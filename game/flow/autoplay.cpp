/*
 * Takes the place of the main loop, plays levels with recorded pointer steps and judges the
 * result. Run waits for the game scene; then, level by level, it reads the solution, waits for
 * play to start, replays the steps, compares the end state on the winning frame, and waits for the
 * completion panel and the next controller. Waiting goes through RunUntil, which itself runs the
 * frames and gives up after a time limit. A missing solution or a timeout ends the run with 1,
 * while a win in the wrong state is counted and the run goes on.
 */
#include "game/flow/autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "game/flow/get_remote_levels.h"
#include "game/flow/level_play.h"
#include "game/flow/main_controller.h"
#include "game/flow/selection_autoplay.h"
#include "game/flow/solution.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/input/step_player.h"
#include "platform/render/window_events.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"

namespace {

// Collects the wall-clock milliseconds of the frames run through it, so one object per phase keeps
// boot, play and scene changes apart.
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
    // The index is rounded down: 150 samples give index 148, the second largest.
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(sorted.size() * 0.99))];
  }
};

// Whether the last RunUntil that timed out did so with game time standing still.
bool lastWaitStalled = false;

// Runs frames until `done` holds or `seconds` of game time pass; false on timeout or quit. A
// panel can stop game time (time scale 0) while it waits for a person, so the wait also ends
// after twice `seconds` of unscaled time.
bool RunUntil(FrameTimes& times, double seconds, const std::function<bool()>& done) {
  const double end = tf::Time::time() + seconds;
  const double unscaledEnd = tf::Time::unscaledTime() + 2 * seconds;
  while (!done()) {
    if (tf::Application::IsQuitRequested()) return false;
    const bool gameTimeUp = tf::Time::time() >= end, stalled = tf::Time::unscaledTime() >= unscaledEnd;
    if (gameTimeUp || stalled) {
      // If both limits are reached at the same check, this counts as a plain timeout; the stall
      // note needs game time to have fallen short.
      lastWaitStalled = stalled && !gameTimeUp;
      return false;
    }
    times.Run();
  }
  return true;
}

// What a timed-out wait adds to its message.
std::string StallNote() {
  return lastWaitStalled ? " (game time stood still: a panel or the pause waits for a person)" : "";
}

// An empty reference counts as a panel that is not up.
bool PanelUp(const tf::Ref<tf::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// A person answers the rating panel before playing; autoplay declines, through the panel's own
// refusal button once it has appeared (2 s after the scene start).
void DismissRatingPanel(FrameTimes& times) {
  _MainController* c = _MainController::instance;
  if (!c || !PanelUp(c->RateUspanel)) return;
  for (tf::Button* button : c->RateUspanel->GetComponentsInChildren<tf::Button>(true)) {
    if (button->gameObject().name() != "NoThanksBtn") continue;
    tf::Ref<tf::Button> refusal = button;
    // If the button is not active within 5 s, nothing is pressed; Run carries on, and its own wait
    // for the start of play decides the outcome.
    if (RunUntil(times, 5, [&] { return refusal && refusal->gameObject().activeInHierarchy(); })) refusal->Press();
    return;
  }
}

std::string Joined(const std::vector<std::string>& texts, const char* separator) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : separator) + t;
  return out;
}

// Clears the pinned level however the run ends, so the flow plays its own order afterwards.
struct PinnedLevels {
  // Pinning the first name here puts it in place before Run lets the first boot frame go by.
  explicit PinnedLevels(std::vector<std::string> names) : names(std::move(names)) { Pin(0); }
  ~PinnedLevels() { _MainController::PinnedLevel.clear(); }
  void Pin(size_t i) const { _MainController::PinnedLevel = i < names.size() ? names[i] : ""; }
  std::vector<std::string> names;
};

int Run(int count, const std::vector<std::string>& named, std::ostream& out, const AutoplayLimits& limits) {
  PinnedLevels pinned(named);
  FrameTimes boot;
  if (!RunUntil(boot, limits.firstLevelSeconds,
                [] { return _MainController::instance && _MainController::instance->IsStarted(); })) {
    out << "autoplay: the game scene did not come up within " << limits.firstLevelSeconds << " s" << StallNote() << "\n";
    return 1;
  }
  const bool wholeCatalogue = named.empty() && count <= 0;
  // Names take precedence over `count`. Without names a positive count is used as it is, and 0 or
  // less takes the length of the loaded level list, so 40 names there give 40 rounds. That list is
  // read only after the boot wait, when its component has had the chance to publish itself.
  int levels = named.empty() ? count : static_cast<int>(named.size());
  if (levels <= 0)
    levels = GetRemoteLevels::Instance ? static_cast<int>(GetRemoteLevels::Instance->levelNames.size()) : 0;
  if (levels <= 0) {
    out << "autoplay: the catalogue has no levels to play\n";
    return 1;
  }
  auto shoot = [&](const std::string& file, int afterFrames) {
    if (limits.screenshotDir.empty()) return;
    std::filesystem::create_directories(limits.screenshotDir);
    // The picture belongs to a frame still to come, so it needs the waits that follow to keep
    // running frames.
    tf::RequestScreenshot((limits.screenshotDir / file).string(), tf::Time::frameCount() + afterFrames);
  };
  int failures = 0;
  std::vector<std::string> played;
  for (int i = 0; i < levels; ++i) {
    _MainController* controller = _MainController::instance;
    const int shown = tf::PlayerPrefs::GetInt("VisibleLevels");
    // Number and name are taken before play, so the result line written after the win still
    // describes this level.
    const std::string name = LevelPlay::Name();
    // Only reports and counts; a caller that cannot go on must return by itself.
    auto fail = [&](const std::string& why) {
      out << fmt::format("level {:>3} {:<16} FAILED: {}\n", shown, name, why);
      ++failures;
    };
    if (!controller || !controller->HasLevel() || !LevelPlay::Root()) {
      fail("no level object was created");
      return 1;
    }
    std::string problem;
    // Read before any waiting, so a level without a usable solution fails at once and not as a
    // timeout.
    auto solution = Solution::Read(Solution::FileOf(name), problem);
    if (!solution) {
      fail(problem);
      return 1;
    }
    FrameTimes play;
    DismissRatingPanel(play);
    shoot(name + "-intro.png", 60);
    // A player's taps land on an interstitial that covers the level, so the solution waits
    // until the ad has closed.
    if (!RunUntil(play, 10, LevelPlay::Started)) {
      fail("play did not start" + StallNote());
      return 1;
    }
    // Checked before the steps run, so a name in the solution that the level does not have is
    // reported as such and not as a difference after the win.
    if (auto unknown = SolutionCheck::UnknownName(solution->expect, *LevelPlay::Root())) {
      fail(Solution::FileOf(name).filename().string() + ": " + *unknown);
      return 1;
    }
    const double startedAt = tf::Time::time();
    // The win count runs on across levels, so only a rise above this value is a win of the present
    // one.
    const int winsBefore = SolutionCheck::LastWinner().wins;
    // Drops the intro's frames; the figures then cover the time from the first step to the
    // completion panel.
    play.ms.clear();
    tf::PointerStepPlayer::Play(solution->steps);
    shoot(name + "-play.png", 60);
    tf::Ref<tf::GameObject> panel = controller->LevelCompPanel;
    const bool won = RunUntil(play, limits.winSeconds,
                              [&] { return SolutionCheck::LastWinner().wins > winsBefore || PanelUp(panel); });
    const double wonAfter = tf::Time::time() - startedAt;
    // Stopped on success and on timeout alike, because steps left over would otherwise go on
    // during the waits below.
    tf::PointerStepPlayer::Stop();
    if (!won) {
      fail(fmt::format("not won within {} s", limits.winSeconds) + StallNote());
      return 1;
    }
    // Checked on the frame of the win, before the win sequence moves things on.
    const std::vector<std::string> differences =
        LevelPlay::Root()
            ? SolutionCheck::Differences(solution->expect, *LevelPlay::Root(), SolutionCheck::LastWinner())
            : std::vector<std::string>{"the level object is gone"};
    played.push_back(name);
    // The next name is pinned before more frames run, so it is in place by the time the flow
    // chooses the following level. After the last name the pin no longer names a level from the
    // list.
    pinned.Pin(static_cast<size_t>(i) + 1);
    if (!RunUntil(play, limits.nextLevelSeconds, [&] { return PanelUp(panel); })) {
      fail("won, but the completion panel did not show");
      return 1;
    }
    if (differences.empty())
      out << fmt::format("level {:>3} {:<16} won in {:6.2f} s  frames {:5}  frame mean {:.3f} ms  p99 {:.3f} ms\n",
                         shown, name, wonAfter, play.ms.size(), play.Mean(), play.P99());
    else
      fail("won, but not as its solution states: " + Joined(differences, "; "));
    shoot(name + "-complete.png", 30);
    if (i + 1 == levels) {
      FrameTimes last;  // let the completion panel's screenshot happen
      // The condition never holds, so the full 0.6 s pass; that covers the 30 frames asked for
      // above at 50 frames per second or more.
      RunUntil(last, 0.6, [] { return false; });
      break;
    }
    FrameTimes next;
    // A started controller other than the present one shows that the next scene is up. The present
    // one is held through a Ref and not a plain pointer, because the frames run here may destroy
    // it.
    if (!RunUntil(next, limits.nextLevelSeconds, [controller = tf::Ref<_MainController>(controller)] {
          return _MainController::instance && _MainController::instance != controller.get() &&
                 _MainController::instance->IsStarted();
        })) {
      out << "autoplay: the next level's scene did not come up" << StallNote() << "\n";
      return 1;
    }
  }
  if (wholeCatalogue) {
    std::vector<std::string> missing;
    // Compared with the shipped file and not with `levelNames`, which a remote order may have
    // replaced.
    for (const std::string& level : GetRemoteLevels::ReadCatalogueFile("Levels/catalogue"))
      if (std::find(played.begin(), played.end(), level) == played.end()) missing.push_back(level);
    if (!missing.empty()) {
      out << "autoplay: catalogue levels not played: " << Joined(missing, ", ") << "\n";
      ++failures;
    }
  }
  // A returning player's way into a level, once per full run.
  if (wholeCatalogue) failures += RunSelectionPath(out, limits);
  return failures == 0 ? 0 : 1;
}

}  // namespace

// The empty name list leaves the choice to `levels`.
int RunAutoplay(int levels, std::ostream& out, const AutoplayLimits& limits) { return Run(levels, {}, out, limits); }

int RunAutoplay(const std::vector<std::string>& levels, std::ostream& out, const AutoplayLimits& limits) {
  // An empty list reaches Run as no names and a count of 0, which plays the whole catalogue.
  return Run(0, levels, out, limits);
}
