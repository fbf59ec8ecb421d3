#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include <malloc.h>
#include <unistd.h>

#include "app/command_line.h"
#include "app/presenters.h"
#include "app/renderer_choice.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "game/flow/autoplay.h"
#include "game/flow/level_session.h"
#include "platform/engine/tags.h"
#include "platform/input/input_script.h"
#include "platform/render/window_events.h"
#include "platform/services/journal.h"
#include "platform/services/journal_command.h"
#include "platform/services/remote_config_stand_in.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"

namespace {

// content/services.json, then what the command line says on top of it.
void ConfigureServices(const tf::CommandLine& line) {
  const auto file = line.contentDir / "services.json";
  if (std::filesystem::exists(file)) tf::ServiceSettings::Load(file);
  if (line.offline) tf::ServiceSettings::Override("/network/offline", true);
  if (line.adsFill) tf::ServiceSettings::Override("/ads/fill", *line.adsFill);
  if (!line.consentRegion.empty()) tf::ServiceSettings::Override("/consent/region", line.consentRegion);
  if (!line.consentChoice.empty()) tf::ServiceSettings::Override("/consent/choice", line.consentChoice);
  if (line.acceptPrivacy) tf::ServiceSettings::Override("/privacy/autoAccept", true);
  if (line.answerConsentForm) tf::ServiceSettings::Override("/consent/form/answerItself", true);
  if (!line.remoteConfig.empty()) tf::RemoteConfigStandIn::UseTemplate(line.remoteConfig);
}

// A headless replay without --frames ends on its own: the script's last event, then two seconds
// for what it set going (a throw, a completion panel) to play out.
void RunReplayToItsEnd() {
  constexpr int SettleFrames = 120;
  while (tf::InputScript::IsPlaying() && !tf::Application::IsQuitRequested()) tf::Engine::RunFrame();
  for (int i = 0; i < SettleFrames && !tf::Application::IsQuitRequested(); ++i) tf::Engine::RunFrame();
}

// A folder of its own under the system's temporary folder, removed with everything in it when
// the run ends.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  // Sprite rasters are a few hundred kilobytes to a few megabytes each and come and go with every
  // scene. Given their own mappings they go back to the system when freed; left to the heap's
  // threshold, which rises after each large free, they end up in the heap and fragment it, and
  // the process grows level after level.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  int exitCode = 0;
  auto line = tf::ParseCommandLine(argc, argv, exitCode);
  if (!line) return exitCode;
  tf::Debug::SetVerbose(line->verbose);
  if (line->journal)
    return tf::RunJournalCommand(line->dataDir, line->journalService, line->journalName, line->journalJson, std::cout);

  // Without a display nobody can play, and a headless run with no end would never return:
  // show the game playing itself instead.
  if (line->noDisplay && line->frames < 0 && !line->autoplay && line->replay.empty() && line->level.empty()) {
    std::cout << "tinyfixes: no display; playing every level with its recorded solution (--frames N to run "
                 "headless instead)\n";
    line->autoplay = 0;
    line->acceptPrivacy = true;
    line->answerConsentForm = true;
  }
  // A level tried on its own with nothing to play it headless plays its own solution once.
  const bool levelSolution = !line->level.empty() && !line->replay.empty();
  if (!line->level.empty() && line->headless && line->frames < 0 && line->replay.empty() && line->record.empty()) {
    line->autoplayLevels = {line->level};
    line->autoplay = 1;
    line->level.clear();
  }
  // Nobody can press the privacy panel's accept in a headless run of levels.
  if (line->headless && (line->autoplay || !line->level.empty())) line->acceptPrivacy = true;
  // Autoplay and a level tried on its own play as a fresh installation would; they must not
  // advance (or pin an A/B order into) the player's own progress.
  std::optional<TemporaryFolder> autoplayData;
  if ((line->autoplay || !line->level.empty()) && !line->dataDirGiven) {
    autoplayData.emplace("tinyfixes-autoplay");
    line->dataDir = autoplayData->path();
  }

  std::error_code error;
  std::filesystem::create_directories(line->dataDir, error);
  if (error) {
    std::cerr << "tinyfixes: cannot create the data folder " << line->dataDir << ": " << error.message() << "\n";
    return 1;
  }
  tf::Application::SetPersistentDataPath(line->dataDir);
  tf::Application::SetContentPath(line->contentDir);
  tf::PlayerPrefs::Open(line->dataDir / "prefs.sqlite");
  tf::Journal::Open(line->dataDir / "journal.sqlite");
  tf::Tags::Load(line->contentDir / "tags.json");
  ConfigureServices(*line);
  if (!tf::SceneManager::LoadBuildList()) return 1;
  if (!line->scene.empty() && !std::filesystem::is_regular_file(line->contentDir / "Scenes" / (line->scene + ".json"))) {
    std::cerr << "tinyfixes: no scene named '" << line->scene << "'\n";
    return 2;
  }


  std::optional<Solution> solution;
  if (levelSolution) {
    std::string error;
    solution = Solution::Read(line->replay, error);
    if (!solution) {
      std::cerr << "tinyfixes: " << error << "\n";  // nothing plays
      return 1;
    }
  }

  tf::EngineOptions options;
  options.headless = line->headless;
  const bool unpacedRenderer = !options.headless && tf::ChooseDefaultRenderer();
  // A solution recorded or replayed in a window must see the same frames as a headless run.
  options.fixedStepInWindow = !line->level.empty() && (!line->record.empty() || levelSolution);
  tf::Engine::Initialize(options);
  // What waiting for a 60 Hz display's refresh would give; the game may set its own rate later.
  if (unpacedRenderer) tf::Application::SetTargetFrameRate(60);
  tf::InstallScreenPresenters();
  if (!line->screenshot.empty() && !tf::RequestScreenshot(line->screenshot.string(), line->screenshotFrame)) return 1;
  if (!line->replay.empty() && line->level.empty()) {
    auto script = tf::InputScript::Load(line->replay);
    if (!script) return 1;  // the loader said what is wrong with it
    tf::InputScript::Play(*script);
  }
  tf::InputRecorder recorder;
  if (!line->record.empty() && line->level.empty()) recorder.Start(line->record);
  if (!tf::Engine::Boot(line->scene)) return 1;
  int result = 0;
  if (line->autoplay) {
    AutoplayLimits limits;
    limits.screenshotDir = line->autoplayShots;
    result = line->autoplayLevels.empty() ? RunAutoplay(*line->autoplay, std::cout, limits)
                                          : RunAutoplay(line->autoplayLevels, std::cout, limits);
  } else if (!line->level.empty()) {
    LevelSession session;
    session.level = line->level;
    session.record = line->record;
    session.replay = std::move(solution);
    session.frames = line->frames;
    session.endAfterFirstWin = line->headless && line->frames < 0;
    result = RunLevelSession(session, std::cout);
  } else if (line->headless && !line->replay.empty() && line->frames < 0) {
    RunReplayToItsEnd();
  } else {
    tf::Engine::Run(line->frames);
  }
  // A screenshot whose frame never came (past --frames, or a run that ended first) fails the run.
  if (!tf::ReportUnwrittenScreenshots() && result == 0) result = 1;
  if (recorder.IsRecording()) recorder.Stop();
  tf::Engine::Shutdown();
  tf::Journal::Close();
  tf::PlayerPrefs::Close();
  return result;
}
