// Autoplay of the shipped catalogue with screenshots against the same autoplay without them, in
// the same run.
//
//   BM_AutoplayWithShotsAgainstWithout   each iteration plays every level through the flow, from
//                                        the splash on, headless, twice: once without
//                                        screenshots, once with two per level (one second into
//                                        play, and the completion panel), as --autoplay-shots
//                                        does. Counters: plain_ms and shots_ms per run, ratio
//                                        (shots_ms / plain_ms), shots, and per_shot_ms (the
//                                        extra time over the plain run per picture written).
//                                        every_frame_ratio is a third run in the first iteration
//                                        only (it is slow), drawn offscreen on every frame, over
//                                        that iteration's plain run: what a headless run with
//                                        screenshots cost when it drew every frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "game/flow/autoplay.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/tags.h"
#include "platform/render/graphics.h"
#include "platform/services/service_settings.h"
#include "platform/storage/player_prefs.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path ContentDir = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

// One autoplay of the catalogue as a fresh installation, in wall milliseconds; a run that is
// not won everywhere sets `failure` to its report (it is still timed: both runs of an
// iteration do the same work either way). Negative when the game did not boot.
double TimedAutoplay(const std::filesystem::path& shots, std::string& failure, bool drawEveryFrame = false) {
  tf::PlayerPrefs::DeleteAll();
  tf::Resources::UnloadAll();
  tf::Engine::Initialize({});
  if (!tf::Engine::Boot() || (drawEveryFrame && !tf::Graphics::OpenOffscreen())) {
    tf::Engine::Shutdown();
    return -1;
  }
  std::ostringstream report;
  AutoplayLimits limits;
  limits.screenshotDir = shots;
  const auto start = Clock::now();
  const int result = RunAutoplay(0, report, limits);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  tf::Engine::Shutdown();
  if (result != 0) failure = report.str();
  return ms;
}

void BM_AutoplayWithShotsAgainstWithout(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "tinyfixes-screenshot-bench";
  const auto shots = data / "shots";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  tf::Application::SetPersistentDataPath(data);
  tf::Application::SetContentPath(ContentDir);
  tf::Tags::Load(ContentDir / "tags.json");
  tf::ServiceSettings::Load(ContentDir / "services.json");
  tf::ServiceSettings::Override("/privacy/autoAccept", true);
  if (!tf::SceneManager::LoadBuildList()) {
    state.SkipWithError("no build list");
    return;
  }
  double plain = 0, withShots = 0, everyFrameRatio = 0;
  int pictures = 0;
  std::string failure;
  for (auto _ : state) {
    const double a = TimedAutoplay({}, failure);
    std::filesystem::remove_all(shots);
    const double b = a < 0 ? -1 : TimedAutoplay(shots, failure);
    const double c = b < 0 || everyFrameRatio > 0 ? 0 : TimedAutoplay({}, failure, true);
    if (b < 0 || c < 0) {
      state.SkipWithError("the game did not boot");
      break;
    }
    pictures = std::filesystem::exists(shots)
                   ? static_cast<int>(std::distance(std::filesystem::directory_iterator(shots), {}))
                   : 0;
    plain += a;
    withShots += b;
    if (c > 0) everyFrameRatio = c / a;
    state.SetIterationTime((a + b) / 1e3);
  }
  // A level that is not won ends the autoplay early; the label says so rather than hiding it.
  while (!failure.empty() && failure.back() == '\n') failure.pop_back();
  if (!failure.empty()) state.SetLabel("not every level won: " + failure.substr(failure.rfind('\n') + 1));
  std::filesystem::remove_all(data);
  if (state.iterations() == 0 || plain <= 0) return;
  const double n = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = plain / n;
  state.counters["shots_ms"] = withShots / n;
  state.counters["ratio"] = withShots / plain;
  state.counters["shots"] = pictures;
  state.counters["every_frame_ratio"] = everyFrameRatio;
  state.counters["per_shot_ms"] = pictures > 0 ? (withShots - plain) / n / pictures : 0;
}
BENCHMARK(BM_AutoplayWithShotsAgainstWithout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
