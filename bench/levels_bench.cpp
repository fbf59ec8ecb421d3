// Frame time of each level of the catalogue while its recorded solution plays, against the Box2D
// step inside those same frames, and the cost of building each level from its composed file
// (the level shell and piece prefabs) against building the same level written out flat, each
// measured in the same run.
//
//   BM_LevelSolution/<level>   every headless frame (1/60 s) of the game as the program runs it
//                              (booted from the splash, the SDK and every service stand-in with
//                              its threads; tests/support/booted_game.h), from the start of play
//                              to the end of the solution, through the flow, the mechanics,
//                              physics, tweens, sequences and services. Counters: frame_mean_us,
//                              frame_p99_us; bare_us is the time b2World::Step itself took in
//                              those same frames (Box2D's own step timer, read after each frame
//                              that stepped), per frame: the game's bodies, sleeping and motion.
//                              ratio_mean and ratio_p99 divide by it. allocs_per_frame counts the
//                              main thread's heap allocations over the solution's frames;
//                              quiet_allocs_per_frame those of 60 untouched frames before it,
//                              once the level has rested for 4 s after the start of play.
//   BM_LevelLoad/<level>       Instantiate of the shipped level, prefabs parsed and cached as in
//                              the game (composed_us), against the same level written out flat
//                              (flat_us: bench/fixtures/flat_levels, the levels that were written
//                              flat before the level shell existed), alternated 50 times per
//                              iteration; ratio = composed_us / flat_us. cold_ratio does the same
//                              with every resource read and parsed again before each build.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/flow/solution.h"
#include "platform/engine/application.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/tags.h"
#include "platform/input/step_player.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/player_prefs.h"
#include "tests/support/allocation_count.h"  // this program's counting operator new
#include "tests/support/booted_game.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path BenchDir = std::filesystem::path(__FILE__).parent_path();
const std::filesystem::path ContentDir = BenchDir.parent_path() / "content";
constexpr double SettleSeconds = 4;
constexpr int QuietFrames = 60;

// The game booted once for every level's solution run; a load benchmark, which needs a bare
// engine, ends it, and the next solution run boots it again.
std::unique_ptr<tf::testing::BootedGame> game;

void EndGame();

tf::testing::BootedGame* Game() {
  if (!game) {
    game = std::make_unique<tf::testing::BootedGame>(
        ContentDir, std::filesystem::temp_directory_path() / ("tinyfixes-levels-bench-" + std::to_string(::getpid())));
    // Registered after the boot, so the game ends before the statics that the boot created
    // (services and their threads) are destroyed, whichever benchmark ran last.
    static const bool endAtExit = std::atexit(EndGame) == 0;
    (void)endAtExit;
  }
  return game->ok() ? game.get() : nullptr;
}

void EndGame() {
  if (!game) return;
  const std::filesystem::path data = tf::Application::persistentDataPath();
  game.reset();
  std::filesystem::remove_all(data);
}

void BM_LevelSolution(benchmark::State& state, std::string level) {
  auto solution = Solution::Load(ContentDir / "Solutions" / (level + ".json"));
  if (!solution) {
    state.SkipWithError("no solution");
    return;
  }
  tf::testing::BootedGame* booted = Game();
  if (!booted) {
    state.SkipWithError("the game did not boot");
    return;
  }
  const int frames = static_cast<int>(std::ceil(solution->steps.duration() * 60)) + 1;
  std::vector<double> frameUs;
  double bareUs = 0;
  long allocations = 0, quietAllocations = 0;
  int bodies = 0;
  for (auto _ : state) {
    if (!booted->StartLevel(level)) {
      state.SkipWithError("level did not start");
      return;
    }
    // The level at rest first, untouched, as a player who looks before playing sees it.
    tf::testing::BootedGame::RunUntil(SettleSeconds, [] { return false; });
    {
      tf::testing::AllocationCount quiet;
      for (int i = 0; i < QuietFrames; ++i) tf::Engine::RunFrame();
      quietAllocations += quiet.count();
    }
    tf::PointerStepPlayer::Play(solution->steps);
    double total = 0, stepMs = 0;
    b2World* world = tf::physics::World::Get();
    b2Profile last = world->GetProfile();
    tf::testing::AllocationCount counted;
    for (int i = 0; i < frames; ++i) {
      auto start = Clock::now();
      tf::Engine::RunFrame();
      double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      frameUs.push_back(us);
      total += us;
      // A 1/60 s frame holds at most one 0.02 s fixed step, and Box2D rewrites its profile on
      // every step, so a changed profile is a step and its `step` field is that step's time.
      const b2Profile& now = world->GetProfile();
      if (std::memcmp(&now, &last, sizeof now) != 0) {
        stepMs += now.step;
        last = now;
      }
    }
    counted.Stop();
    allocations += counted.count();
    tf::PointerStepPlayer::Stop();
    bodies = std::max(bodies, world->GetBodyCount());
    state.SetIterationTime(total / 1e6);
    bareUs += stepMs * 1000 / frames;
  }
  std::sort(frameUs.begin(), frameUs.end());
  const double mean = std::accumulate(frameUs.begin(), frameUs.end(), 0.0) / frameUs.size();
  const double p99 = frameUs[std::min(frameUs.size() - 1, frameUs.size() * 99 / 100)];
  const double bare = bareUs / state.iterations();
  const double runs = static_cast<double>(state.iterations());
  state.counters["frame_mean_us"] = mean;
  state.counters["frame_p99_us"] = p99;
  state.counters["bare_us"] = bare;
  state.counters["bodies"] = bodies;
  state.counters["ratio_mean"] = bare > 0 ? mean / bare : 0;
  state.counters["ratio_p99"] = bare > 0 ? p99 / bare : 0;
  state.counters["allocs_per_frame"] = allocations / (runs * frames);
  state.counters["quiet_allocs_per_frame"] = quietAllocations / (runs * QuietFrames);
}

// Microseconds to build `prefab` (read and parsed first by `load` when given) into the scene and
// wake it; the instance is destroyed outside the measured time.
template <class Load>
double TimeBuild(Load load) {
  auto start = Clock::now();
  const tf::Prefab* prefab = load();
  tf::GameObject* root = prefab ? tf::Instantiate(prefab) : nullptr;
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  if (root) tf::Lifecycle::DestroyImmediate(*root);
  return root ? us : -1;
}

void BM_LevelLoad(benchmark::State& state, std::string level) {
  constexpr int Rounds = 50;
  EndGame();
  tf::Engine::Initialize({});
  tf::Application::SetContentPath(ContentDir);
  tf::Tags::Load(ContentDir / "tags.json");
  const std::string flatFile = (BenchDir / "fixtures/flat_levels" / (level + ".json")).string();
  auto readFlat = [&] { return tf::Prefab("Levels/" + level, flatFile, tf::ContentLoader::ReadJsonFile(flatFile)); };
  const tf::Prefab flat = readFlat();
  auto composed = [&] { return tf::Resources::LoadPrefab("Levels/" + level); };
  std::optional<tf::Prefab> fresh;
  auto coldComposed = [&] {
    tf::Resources::UnloadAll();
    return composed();
  };
  auto coldFlat = [&] { return &fresh.emplace(readFlat()); };
  double composedUs = 0, flatUs = 0, coldComposedUs = 0, coldFlatUs = 0;
  bool failed = TimeBuild(composed) < 0 || TimeBuild([&] { return &flat; }) < 0;
  // A build right after a build of the other document runs slower than a repeat of itself, so
  // the two take turns at going first.
  auto pair = [&](int round, auto a, auto b, double& aUs, double& bUs) {
    const double first = round % 2 ? TimeBuild(b) : TimeBuild(a);
    const double second = round % 2 ? TimeBuild(a) : TimeBuild(b);
    aUs += round % 2 ? second : first;
    bUs += round % 2 ? first : second;
    failed = failed || first < 0 || second < 0;
    return round % 2 ? second : first;
  };
  for (auto _ : state) {
    double total = 0;
    for (int i = 0; i < Rounds && !failed; ++i) total += pair(i, composed, [&] { return &flat; }, composedUs, flatUs);
    for (int i = 0; i < Rounds && !failed; ++i) pair(i, coldComposed, coldFlat, coldComposedUs, coldFlatUs);
    state.SetIterationTime(total / 1e6);
  }
  tf::Engine::Shutdown();
  tf::Resources::UnloadAll();
  if (failed) {
    state.SkipWithError("a level did not build");
    return;
  }
  const double builds = static_cast<double>(state.iterations()) * Rounds;
  state.counters["composed_us"] = composedUs / builds;
  state.counters["flat_us"] = flatUs / builds;
  state.counters["ratio"] = composedUs / flatUs;
  state.counters["cold_composed_us"] = coldComposedUs / builds;
  state.counters["cold_flat_us"] = coldFlatUs / builds;
  state.counters["cold_ratio"] = coldComposedUs / coldFlatUs;
}

// One benchmark of each kind per catalogue level, registered before main runs: every solution
// run first, in the one booted game, then the loads.
const bool registered = [] {
  nlohmann::json catalogue = tf::ContentLoader::ReadJsonFile((ContentDir / "Resources/Levels/catalogue.json").string());
  std::vector<std::string> levels;
  if (catalogue.is_object() && catalogue["levels"].is_array())
    for (const auto& name : catalogue["levels"]) levels.push_back(name.get<std::string>());
  for (const std::string& level : levels)
    benchmark::RegisterBenchmark(("BM_LevelSolution/" + level).c_str(), BM_LevelSolution, level)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  for (const std::string& level : levels)
    if (std::filesystem::exists(BenchDir / "fixtures/flat_levels" / (level + ".json")))
      benchmark::RegisterBenchmark(("BM_LevelLoad/" + level).c_str(), BM_LevelLoad, level)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond)
          ->Iterations(4);
  return true;
}();

}  // namespace
