#include "platform/engine/engine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/debug.h"
#include "platform/engine/delayed_calls.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/sequence.h"
#include "platform/engine/time.h"

namespace tf {
namespace {

std::vector<EngineModule*>& Modules() {
  static std::vector<EngineModule*> modules;
  return modules;
}

// The modules of each phase, in order, and which of them are awake: bit i of `awake` stands for
// modules[i]. Plain arrays, set up before any dynamic initialisation, so that modules defined as
// statics anywhere may register; a walk reads one word per module it calls and nothing for the
// sleeping ones.
enum PhaseIndex { kPlatformEvents, kFixedStep, kPointer, kTweens, kAnimation, kRender, kEndOfFrame, kPhaseCount };
static_assert(kPlatformEventsPhase == 1 << kPlatformEvents && kFixedStepPhase == 1 << kFixedStep &&
              kPointerPhase == 1 << kPointer && kTweensPhase == 1 << kTweens && kAnimationPhase == 1 << kAnimation &&
              kRenderPhase == 1 << kRender && kEndOfFramePhase == 1 << kEndOfFrame);

constexpr int kMaxPhaseModules = 64;
struct PhaseList {
  EngineModule* modules[kMaxPhaseModules];
  int count;
  std::atomic<std::uint64_t> awake;
};
constinit PhaseList phaseLists[kPhaseCount] = {};

bool ByOrder(const EngineModule* a, const EngineModule* b) { return a->order() < b->order(); }

void InsertInOrder(std::vector<EngineModule*>& list, EngineModule* module) {
  list.insert(std::upper_bound(list.begin(), list.end(), module, ByOrder), module);
}

void EraseFrom(std::vector<EngineModule*>& list, EngineModule* module) {
  list.erase(std::remove(list.begin(), list.end(), module), list.end());
}

constexpr std::uint64_t Bit(int i) { return std::uint64_t{1} << i; }
// The bits above i.
constexpr std::uint64_t Above(int i) { return ~((std::uint64_t{2} << i) - 1); }
constexpr std::uint64_t FirstBits(int count) { return count >= 64 ? ~std::uint64_t{0} : Bit(count) - 1; }

struct Hook {
  StartupMoment moment;
  std::function<void()> run;
};
std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}

struct EngineState {
  bool initialized = false;
  EngineOptions options;
  double fixedAccumulator = 0;
  std::chrono::steady_clock::time_point lastFrame;
} engine;

template <class Call>
void EachModule(Call&& call) {
  for (EngineModule* m : Modules()) call(*m);
}

// Runs `call` for the awake modules of `phase`; while paused, only for those that run over the
// pause. The set is read again after each call: a module may wake a later one or put itself to
// sleep.
template <bool OnlyOverThePause, class Call>
void Walk(PhaseList& list, Call& call) {
  std::uint64_t seen = list.awake.load(std::memory_order_acquire);
  for (std::uint64_t due = seen; due != 0;) {
    const int i = std::countr_zero(due);
    EngineModule& m = *list.modules[i];
    if (!OnlyOverThePause || m.RunsWhilePaused()) call(m);
    const std::uint64_t now = list.awake.load(std::memory_order_acquire);
    due &= due - 1;
    if (now != seen) {
      due = now & Above(i);
      seen = now;
    }
  }
}

template <class Call>
void EachInPhase(PhaseIndex phase, bool paused, Call&& call) {
  if (paused)
    Walk<true>(phaseLists[phase], call);
  else
    Walk<false>(phaseLists[phase], call);
}

void RunHooks(StartupMoment moment) {
  for (const Hook& h : Hooks())
    if (h.moment == moment) {
      try {
        h.run();
      } catch (const std::exception& e) {
        Debug::LogException(e);
      }
    }
}

}  // namespace

EngineModule::EngineModule(int order, std::uint8_t phases) : order_(order), phases_(phases) {
  InsertInOrder(Modules(), this);
  // Modules register while the program starts, before any thread that could wake one runs.
  for (int p = 0; p < kPhaseCount; ++p) {
    if (!(phases & (1u << p))) continue;
    PhaseList& list = phaseLists[p];
    if (list.count == kMaxPhaseModules) {
      std::fprintf(stderr, "EngineModule: more than %d modules in one phase; raise kMaxPhaseModules\n", kMaxPhaseModules);
      std::abort();
    }
    int at = static_cast<int>(std::upper_bound(list.modules, list.modules + list.count, this, ByOrder) - list.modules);
    for (int i = list.count; i > at; --i) {
      list.modules[i] = list.modules[i - 1];
      list.modules[i]->slots_[p] = static_cast<std::int8_t>(i);
    }
    list.modules[at] = this;
    slots_[p] = static_cast<std::int8_t>(at);
    ++list.count;
    const std::uint64_t awake = list.awake.load(std::memory_order_relaxed);
    const std::uint64_t below = awake & FirstBits(at);
    list.awake.store(below | ((awake & ~below) << 1) | Bit(at), std::memory_order_relaxed);
  }
}

EngineModule::~EngineModule() {
  EraseFrom(Modules(), this);
  for (int p = 0; p < kPhaseCount; ++p) {
    const int at = slots_[p];
    if (at < 0) continue;
    PhaseList& list = phaseLists[p];
    for (int i = at; i + 1 < list.count; ++i) {
      list.modules[i] = list.modules[i + 1];
      list.modules[i]->slots_[p] = static_cast<std::int8_t>(i);
    }
    --list.count;
    const std::uint64_t awake = list.awake.load(std::memory_order_relaxed);
    const std::uint64_t below = awake & FirstBits(at);
    list.awake.store(below | ((awake & Above(at)) >> 1), std::memory_order_relaxed);
  }
}

void EngineModule::Wake() {
  for (int p = 0; p < kPhaseCount; ++p)
    if (slots_[p] >= 0) phaseLists[p].awake.fetch_or(Bit(slots_[p]), std::memory_order_acq_rel);
}

void EngineModule::Sleep() {
  for (int p = 0; p < kPhaseCount; ++p)
    if (slots_[p] >= 0) phaseLists[p].awake.fetch_and(~Bit(slots_[p]), std::memory_order_acq_rel);
}

bool EngineModule::IsAwake() const {
  for (int p = 0; p < kPhaseCount; ++p)
    if (slots_[p] >= 0) return (phaseLists[p].awake.load(std::memory_order_acquire) & Bit(slots_[p])) != 0;
  return true;
}

StartupHook::StartupHook(StartupMoment moment, std::function<void()> run) {
  Hooks().push_back({moment, std::move(run)});
}

void Time::Reset() {
  deltaTime_ = unscaledDeltaTime_ = 0;
  time_ = unscaledTime_ = 0;
  publishedTime_.store(0, std::memory_order_relaxed);
  timeScale_ = 1;
  fixedDeltaTime_ = 0.02f;
  maximumDeltaTime_ = 1.0f / 3.0f;
  frameCount_ = 0;
  inFixedStep_ = false;
}

void Engine::Initialize(const EngineOptions& options) {
  if (engine.initialized) Shutdown();
  engine.options = options;
  engine.fixedAccumulator = 0;
  engine.lastFrame = std::chrono::steady_clock::now();
  Time::Reset();
  Random::InitState(options.seed);
  Application::quitRequested_ = false;
  Application::focused_ = true;
  Application::pausedInBackground_ = false;
  Application::covered_ = false;
  Application::targetFrameRate_ = -1;
  Screen::SetSleepTimeout(-2);
  SceneManager::PersistentScene();
  SceneManager::GetActiveScene();
  engine.initialized = true;
  // A fresh start: every module takes its turns until it finds it has nothing to do.
  for (PhaseList& list : phaseLists) list.awake.store(FirstBits(list.count), std::memory_order_release);
  EachModule([](EngineModule& m) { m.Startup(); });
}

void Engine::Shutdown() {
  if (!engine.initialized) return;
  SceneManager::Reset();
  SequenceScheduler::Reset();
  DelayedCalls::Reset();
  Lifecycle::Reset();
  EachModule([](EngineModule& m) { m.Shutdown(); });
  engine.initialized = false;
}

bool Engine::IsInitialized() { return engine.initialized; }
bool Engine::IsHeadless() { return engine.options.headless; }

bool Engine::Boot(const std::string& firstScene) {
  RunHooks(StartupMoment::BeforeSceneLoad);
  std::string name = firstScene;
  if (name.empty() && !SceneManager::BuildScenes().empty()) name = SceneManager::BuildScenes().front();
  if (name.empty()) {
    Debug::LogError("Engine: there is no scene to start with");
    return false;
  }
  if (!SceneManager::LoadSceneNow(name)) return false;
  RunHooks(StartupMoment::AfterSceneLoad);
  return true;
}

void Engine::RunFrame() {
  double unscaled = engine.options.virtualFrameDelta;
  if (!engine.options.headless) {
    auto now = std::chrono::steady_clock::now();
    // The clock starts with the first frame: the boot (loading the first scene) is not time
    // the game lived through, and would otherwise jump real-time waits and fixed steps ahead.
    if (Time::frameCount_ == 0) engine.lastFrame = now;
    if (!engine.options.fixedStepInWindow) unscaled = std::chrono::duration<double>(now - engine.lastFrame).count();
    engine.lastFrame = now;
  }
  // A paused game lives through no time: what covers it (an ad, a system screen) still runs
  // on unscaled time, and the game's last picture stays drawn underneath. The whole frame
  // keeps the state it began with, so a resume mid-frame starts the game on the next one.
  const bool paused = Application::isPaused();
  Time::frameCount_++;
  Time::unscaledDeltaTime_ = static_cast<float>(unscaled);
  Time::deltaTime_ = paused ? 0.0f : std::min(static_cast<float>(unscaled), Time::maximumDeltaTime_) * Time::timeScale_;
  Time::unscaledTime_ += unscaled;
  Time::time_ += Time::deltaTime_;
  Time::publishedTime_.store(Time::time_, std::memory_order_relaxed);

  // Platform events, rendering and the end of frame run while paused too: the window must
  // answer, the last picture stays up, and queued destruction and scene loads still happen.
  EachInPhase(kPlatformEvents, false, [](EngineModule& m) { m.PlatformEvents(); });

  if (!paused) {
    engine.fixedAccumulator += Time::deltaTime_;
    const double step = Time::fixedDeltaTime_;
    while (engine.fixedAccumulator + 1e-7 >= step) {
      engine.fixedAccumulator -= step;
      Time::inFixedStep_ = true;
      Lifecycle::FixedUpdateAll();
      EachInPhase(kFixedStep, false, [&](EngineModule& m) { m.FixedStep(static_cast<float>(step)); });
      Time::inFixedStep_ = false;
    }
  }

  EachInPhase(kPointer, paused, [](EngineModule& m) { m.Pointer(); });
  if (!paused) {
    Lifecycle::StartPending();
    Lifecycle::UpdateAll();
    SequenceScheduler::Tick();
    DelayedCalls::Tick();
  }
  EachInPhase(kTweens, paused, [](EngineModule& m) { m.Tweens(); });
  EachInPhase(kAnimation, paused, [](EngineModule& m) { m.Animation(); });
  if (!paused) Lifecycle::LateUpdateAll();
  EachInPhase(kRender, false, [](EngineModule& m) { m.Render(); });

  Lifecycle::FlushDestroyQueue();
  SceneManager::PerformPendingLoad();
  EachInPhase(kEndOfFrame, false, [](EngineModule& m) { m.EndOfFrame(); });

  if (!engine.options.headless && engine.options.fixedStepInWindow) {
    // Game time moved on by the fixed delta; real time follows it, so a person sees the game
    // at its normal speed.
    std::this_thread::sleep_until(engine.lastFrame + std::chrono::duration<double>(engine.options.virtualFrameDelta));
  } else if (!engine.options.headless && Application::targetFrameRate_ > 0) {
    auto frameEnd = engine.lastFrame + std::chrono::duration<double>(1.0 / Application::targetFrameRate_);
    std::this_thread::sleep_until(frameEnd);
  }
}

void Engine::Run(int frames) {
  for (int i = 0; (frames < 0 || i < frames) && !Application::IsQuitRequested(); ++i) RunFrame();
}

}  // namespace tf
