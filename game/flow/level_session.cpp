/*
 * Drives the engine frame by frame and watches one pinned level being attempted, recorded or
 * replayed. An attempt begins when LevelPlay reports play under a new LevelManager, and ends with
 * a win or when that manager disappears. Wins are noticed by comparing the winner's count with the
 * one taken at the start of the attempt. The recorder and step player are started at that moment,
 * so their steps count from the start of play.
 */
#include "game/flow/level_session.h"

#include <ostream>

#include "game/flow/level_manager.h"
#include "game/flow/level_play.h"
#include "game/flow/main_controller.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/input/step_player.h"
#include "platform/input/step_recorder.h"

namespace {

constexpr int SettleFrames = 120;
constexpr double WinSeconds = 60;

std::string Joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : "; ") + t;
  return out;
}

// What a re-recording keeps of the file it replaces: the facts an author stated by hand.
std::vector<ObjectFact> StatedFacts(const std::filesystem::path& file) {
  // A missing or unreadable file gives no facts, and recording goes on without them.
  if (!std::filesystem::exists(file)) return {};
  std::string ignored;
  auto earlier = Solution::Read(file, ignored);
  return earlier ? earlier->expect.objects : std::vector<ObjectFact>{};
}

// Holds the pin for as long as the session runs. The destructor clears it on every return,
// including the early ones, so that a later game scene plays by progress again.
struct PinnedLevel {
  explicit PinnedLevel(const std::string& name) { _MainController::PinnedLevel = name; }
  ~PinnedLevel() { _MainController::PinnedLevel.clear(); }
};

}  // namespace

int RunLevelSession(const LevelSession& session, std::ostream& out) {
  PinnedLevel pinned(session.level);
  tf::PointerStepRecorder recorder;
  tf::Ref<LevelManager> attempt;  // the level manager of the attempt under way
  bool attempting = false;
  int winsAtStart = 0;
  double startedAt = 0;
  bool recorded = false;
  int result = 0;
  for (int frame = 0; (session.frames < 0 || frame < session.frames) && !tf::Application::IsQuitRequested(); ++frame) {
    tf::Engine::RunFrame();
    if (attempting && !attempt) attempting = false;  // the scene was reloaded without a win (retry, skip)
    // After a win the same LevelManager can still report play. Comparing it with the last attempt
    // keeps the finished level from being taken for a new one.
    if (!attempting && LevelPlay::Started() && attempt.get() != LevelManager::instance) {
      attempt = LevelManager::instance;
      attempting = true;
      winsAtStart = SolutionCheck::LastWinner().wins;
      startedAt = tf::Time::time();
      if (session.replay && LevelPlay::Root()) {
        // Names are checked against the live level before any step is played, so a solution that
        // does not fit ends the session at once.
        if (auto unknown = SolutionCheck::UnknownName(session.replay->expect, *LevelPlay::Root())) {
          out << session.level << ": " << *unknown << "\n";
          return 1;
        }
        tf::PointerStepPlayer::Play(session.replay->steps);
      }
      if (!session.record.empty()) recorder.Start();
    }
    if (!attempting) continue;
    const LevelWinner winner = SolutionCheck::LastWinner();
    if (winner.wins == winsAtStart) {
      // The limit counts game time from the start of this attempt, so a retry gets the full 60 s
      // again. Without endAfterFirstWin an attempt may last as long as it likes.
      if (session.endAfterFirstWin && tf::Time::time() - startedAt > WinSeconds) {
        out << session.level << " FAILED: not won within " << WinSeconds << " s\n";
        return 1;
      }
      continue;
    }
    attempting = false;
    if (!session.record.empty()) {
      // The stated facts are read from the old file here, before Save writes to the same path.
      Solution solution{recorder.Stop(), EndState{winner.behaviour, StatedFacts(session.record)}};
      if (!solution.Save(session.record)) return 1;
      recorded = true;
      out << session.record.string() << ": recorded " << solution.steps.steps.size() << " steps, won by "
          << winner.behaviour << "\n";
    }
    if (session.replay && LevelPlay::Root()) {
      // Leftover steps must not go on acting on the level once it is won.
      tf::PointerStepPlayer::Stop();
      const auto differences = SolutionCheck::Differences(session.replay->expect, *LevelPlay::Root(), winner);
      if (differences.empty()) {
        out << session.level << " won as its solution states, by " << winner.behaviour << "\n";
      } else {
        out << session.level << " FAILED: won, but not as its solution states: " << Joined(differences) << "\n";
        // Kept for the rest of the session: a later attempt that wins as stated does not turn the
        // result back to 0.
        result = 1;
      }
      if (session.endAfterFirstWin) {
        // The verdict is already fixed; these frames just let the game run on after the win,
        // unless a quit is requested.
        for (int i = 0; i < SettleFrames && !tf::Application::IsQuitRequested(); ++i) tf::Engine::RunFrame();
        return result;
      }
    }
  }
  if (!session.record.empty() && !recorded) {
    recorder.Stop();
    out << session.record.string() << ": not written: the level was not won while recording\n";
  }
  return result;
}
