/*
 * Drives the game through a pick on the level list and compares what happened with what the flow
 * should have sent and stored. RunSelectionPath sets the stored progress, opens the list, presses
 * a button, replays the level's solution and gathers the differences, while a Witness placed in
 * the SDK bridge notes the calls from the start. Waiting is done by RunUntil, which runs engine
 * frames itself, so the function returns only when the whole path has ended. A step that fails
 * ends the run at once; after the win, the remaining differences are collected into one line.
 */
#include "game/flow/selection_autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/flow/autoplay.h"
#include "game/flow/btn_id.h"
#include "game/flow/level_play.h"
#include "game/flow/level_selection.h"
#include "game/flow/main_controller.h"
#include "game/flow/sdk_bridge.h"
#include "game/flow/solution.h"
#include "game/flow/solution_check.h"
#include "game/flow/splash_obj.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/input/step_player.h"
#include "platform/render/window_events.h"
#include "platform/services/ad_overlay_model.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

// `Progress` is a level number as stored, `Picked` a zero-based index: the pick is level 3, which
// lies below 5 and so counts as an older level.
constexpr int Progress = 5, Picked = 2;

// Everything still reaches the SDK; the level events, interstitials and progression reports
// are noted on the way.
class Witness : public SdkBridge::Backend {
 public:
  // The object's lifetime is the time it listens: the destructor puts the SDK back, so every
  // return from the run restores the bridge.
  Witness() { SdkBridge::Use(this); }
  ~Witness() override { SdkBridge::Use(nullptr); }
  void ShowInterstitial(const std::string& placement) override {
    interstitials.push_back(placement);
    Backend::ShowInterstitial(placement);
  }
  void SendAppMetricaEvent(AnalyticsType type, const std::vector<std::string>& parameters) override {
    // Other event types are forwarded without a note, so `events` holds level events alone.
    if (type == AnalyticsType::GameData) events.push_back(parameters);
    Backend::SendAppMetricaEvent(type, parameters);
  }
  void ReportProgression(int level) override {
    progressions.push_back(level);
    Backend::ReportProgression(level);
  }
  int Count(const std::vector<std::string>& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  std::vector<std::vector<std::string>> events;
  std::vector<std::string> interstitials;
  std::vector<int> progressions;
};

// Game seconds, as the flow counts them; twice as long in unscaled time, so a panel that stops
// game time for good ends the wait too.
bool RunUntil(double seconds, const std::function<bool()>& done) {
  const double end = tf::Time::time() + seconds, unscaledEnd = tf::Time::unscaledTime() + 2 * seconds;
  // `done` is tested before the limits, so a condition met by the last frame still counts, and one
  // that already holds runs no frame.
  while (!done()) {
    if (tf::Time::time() >= end || tf::Time::unscaledTime() >= unscaledEnd || tf::Application::IsQuitRequested())
      return false;
    tf::Engine::RunFrame();
  }
  return true;
}

// Matches the BtnId's id, not the position in the list, and skips unset entries. It needs a live
// LevelSelection and a BtnId on each button that is set.
tf::Button* ButtonOf(int level) {
  for (const tf::Ref<tf::Button>& button : LevelSelection::instance->buttons)
    if (button && button->gameObject().GetComponent<BtnId>()->id == level) return button.get();
  return nullptr;
}

// What the flow owes a won level picked on the list, one text per fact that does not hold.
std::vector<std::string> FlowProblems(const Witness& sdk) {
  std::vector<std::string> problems;
  // The events carry the number the player sees, so index 2 is looked for as "Level_3".
  const std::string number = "Level_" + std::to_string(Picked + 1);
  for (const char* action : {"Sim_Screen", "Start", "Complete"})
    if (int n = sdk.Count({"Selection", number, action}); n != 1)
      problems.push_back(fmt::format("{} \"Selection\", \"{}\", \"{}\" events, expected 1", n, number, action));
  if (int n = sdk.Count({"Main", "Level_" + std::to_string(Progress), "Start_Auto"}); n != 1)
    problems.push_back(fmt::format("{} \"Main\" \"Start_Auto\" events for the progress, expected 1", n));
  if (std::count(sdk.interstitials.begin(), sdk.interstitials.end(), "LevelSelect") != 1)
    problems.push_back("the pick asked for no \"LevelSelect\" interstitial");
  if (!sdk.progressions.empty()) problems.push_back("an older level was reported as progression");
  // Both counters were stored as 5 before the run; a 6 here would mean that winning level 3 was
  // counted as progress.
  for (const char* key : {"Levels", "VisibleLevels"})
    if (int stored = tf::PlayerPrefs::GetInt(key); stored != Progress)
      problems.push_back(fmt::format("\"{}\" is {}, expected {} (an older level moves no counter)", key, stored, Progress));
  if (SplashObj::FromSelection) problems.push_back("still in selection mode after the win");
  return problems;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : "; ") + t;
  return out;
}

}  // namespace

int RunSelectionPath(std::ostream& out, const AutoplayLimits& limits) {
  // In place before any scene is loaded, so that the events of the list and of the game scene are
  // both caught.
  Witness sdk;
  std::string name = "?";
  auto fail = [&](const std::string& why) {
    out << fmt::format("select {:>3} {:<16} FAILED: {}\n", Picked + 1, name, why);
    return 1;
  };
  // A pinned level would be played in the game scene whatever button is pressed, and the pick
  // would have no effect.
  _MainController::PinnedLevel.clear();
  tf::PlayerPrefs::SetInts({{"Levels", Progress}, {"VisibleLevels", Progress}});
  tf::SceneManager::LoadScene(LevelSelection::SceneName);
  // A player presses only once the list has shown for a moment with no full-screen ad over it
  // (the last level's interstitial may still be on its way).
  int clearFrames = 0;
  // One frame without a clear list sets the count back to 0, so the 30 clear frames must follow
  // one another.
  if (!RunUntil(limits.nextLevelSeconds, [&] {
        const bool clear = LevelSelection::instance && LevelSelection::instance->IsStarted() && !tf::AdOverlays::FullScreen();
        clearFrames = clear ? clearFrames + 1 : 0;
        return clearFrames >= 30;
      }))
    return fail("the selection screen did not come up, or an ad stayed over it");
  if (!limits.screenshotDir.empty()) {
    std::filesystem::create_directories(limits.screenshotDir);
    // Asked for the coming frame, which the RunFrame call below then runs.
    tf::RequestScreenshot((limits.screenshotDir / "selection-list.png").string(), tf::Time::frameCount() + 1);
    tf::Engine::RunFrame();  // before the pick, whose interstitial covers the list at once
  }
  // With a shorter list the name stays "?", which the failure lines then print.
  if (Picked < static_cast<int>(LevelSelection::instance->LevelNames.size()))
    name = LevelSelection::instance->LevelNames[Picked];
  tf::Button* button = ButtonOf(Picked);
  if (!button) return fail("the list has no button for the third level");
  if (!button->enabled()) return fail("the third button is locked at progress 5");
  // `instance` may still be the controller of an earlier game scene. The wait below therefore
  // accepts only a different one that has also started.
  tf::Ref<_MainController> before = _MainController::instance;
  button->Press();
  if (!RunUntil(3 + limits.nextLevelSeconds, [&] {
        return _MainController::instance && _MainController::instance != before.get() &&
               _MainController::instance->IsStarted();
      }))
    return fail("the game scene did not come up after the pick");
  _MainController* controller = _MainController::instance;
  const std::string caption = controller->LevelTxt ? controller->LevelTxt->text : "";
  if (!SplashObj::FromSelection || caption != "Level " + std::to_string(Picked + 1) || LevelPlay::Name() != name)
    return fail(fmt::format("the game scene plays \"{}\" as \"{}\", expected \"{}\" as \"Level {}\" in selection mode",
                            LevelPlay::Name(), caption, name, Picked + 1));

  std::string problem;
  // The solution is found by the name taken from the list, which is why the check above first
  // makes sure that this level is the one in play.
  auto solution = Solution::Read(Solution::FileOf(name), problem);
  if (!solution) return fail(problem);
  if (!RunUntil(10, LevelPlay::Started)) return fail("play did not start");
  // Taken before the steps are played, because the last winner may belong to an earlier level;
  // only a count above this one shows a new win.
  const int winsBefore = SolutionCheck::LastWinner().wins;
  tf::Ref<tf::GameObject> panel = controller->LevelCompPanel;
  auto panelUp = [&] { return panel && panel->activeInHierarchy(); };
  const double startedAt = tf::Time::time();
  tf::PointerStepPlayer::Play(solution->steps);
  // Either sign ends the wait, the win count or the panel; the panel itself is demanded further
  // down.
  const bool won = RunUntil(limits.winSeconds, [&] { return SolutionCheck::LastWinner().wins > winsBefore || panelUp(); });
  const double wonAfter = tf::Time::time() - startedAt;
  // Stopped before more frames are run, so that steps still left over are not played into the
  // completion panel.
  tf::PointerStepPlayer::Stop();
  if (!won) return fail(fmt::format("not won within {} s", limits.winSeconds));
  // Compared before the wait for the panel runs more frames, so the level is judged as it stood
  // when the win was noticed.
  std::vector<std::string> problems =
      LevelPlay::Root() ? SolutionCheck::Differences(solution->expect, *LevelPlay::Root(), SolutionCheck::LastWinner())
                        : std::vector<std::string>{"the level object is gone"};
  if (!RunUntil(limits.nextLevelSeconds, panelUp)) return fail("won, but the completion panel did not show");
  // Read only once the panel is up, since the flow's reaction to the win may take some frames.
  // These problems join those of the level, so one line reports both.
  std::vector<std::string> flow = FlowProblems(sdk);
  problems.insert(problems.end(), flow.begin(), flow.end());
  if (!problems.empty()) return fail("won, but " + Joined(problems));
  out << fmt::format("select {:>3} {:<16} won in {:6.2f} s in selection mode; events and counters as the flow owes\n",
                     Picked + 1, name, wonAfter);
  return 0;
}
