#pragma once
// The main loop.
//
// One frame, in this order:
//   1. platform events                          (EngineModule::PlatformEvents)
//   2. fixed steps, as many as game time owes:  FixedUpdate, then EngineModule::FixedStep
//      (physics step and its trigger, contact and joint-break callbacks)
//   3. pointer callbacks                        (EngineModule::Pointer)
//   4. Start of behaviours not yet started
//   5. Update
//   6. timed sequences and delayed calls that are due
//   7. tweens                                   (EngineModule::Tweens)
//   8. animation                                (EngineModule::Animation)
//   9. LateUpdate
//  10. render and OnGUI                         (EngineModule::Render)
//  11. end of frame: destroy queued objects, perform a requested scene load
//      (EngineModule::EndOfFrame runs last)
//
// While Application::isPaused() the game lives through no time: a paused frame runs the
// platform events, rendering and the end of frame of every module, the other phases only of
// modules whose RunsWhilePaused() is true (what covers the game: ads, system screens), and no
// behaviour's FixedUpdate, Start, Update, LateUpdate, sequence or delayed call.
//
// Headless runs advance a virtual clock by a fixed delta per frame, as fast as the machine
// allows; window runs follow the real clock from the start of the first frame (which lasts 0 s)
// and sleep to meet Application::targetFrameRate(), unless EngineOptions::fixedStepInWindow
// gives them the fixed delta too.

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace tf {

struct EngineOptions {
  bool headless = true;
  /// Seconds added to the virtual clock per frame in headless runs.
  double virtualFrameDelta = 1.0 / 60.0;
  /// A window run that advances game time by virtualFrameDelta per frame, as headless runs do,
  /// and sleeps so that frames still pass in real time (recording or replaying input steps).
  bool fixedStepInWindow = false;
  /// Seed of Random; the same seed gives the same run.
  unsigned seed = 12345;
};

/// The frame phases a module can take part in (the numbered steps above).
enum ModulePhase : std::uint8_t {
  kPlatformEventsPhase = 1,
  kFixedStepPhase = 2,
  kPointerPhase = 4,
  kTweensPhase = 8,
  kAnimationPhase = 16,
  kRenderPhase = 32,
  kEndOfFramePhase = 64,
};

/// A part of the engine (physics, input, tweens, rendering...) that takes a turn in the frame.
/// Modules register themselves by existing: define one static instance per module, and pass
/// `PhasesOf<TheModule>()` so that the frame calls it only in the phases it overrides.
///
/// A module with nothing to do may sleep: it is then left out of its phases until something
/// gives it work and wakes it, so its idle frames cost it nothing, not even a call:
///
///   void Render() override {
///     if (!queue_.HasWork()) return SleepIfIdle([this] { return !queue_.HasWork(); });
///     ...
///   }
///   void Post(Item item) { queue_.Push(item); toastModule.Wake(); }   // any thread
class EngineModule {
 public:
  /// Lower `order` goes first within each phase; `phases` is a set of ModulePhase bits.
  EngineModule(int order, std::uint8_t phases);
  virtual ~EngineModule();
  EngineModule(const EngineModule&) = delete;
  EngineModule& operator=(const EngineModule&) = delete;

  /// The engine has been initialised (fresh state, no scene yet).
  virtual void Startup() {}
  /// The engine is shutting down; every object is already destroyed.
  virtual void Shutdown() {}
  virtual void PlatformEvents() {}
  /// After FixedUpdate of each fixed step; `dt` is the fixed step in seconds.
  virtual void FixedStep(float dt) {}
  virtual void Pointer() {}
  virtual void Tweens() {}
  virtual void Animation() {}
  virtual void Render() {}
  virtual void EndOfFrame() {}

  int order() const { return order_; }
  std::uint8_t phases() const { return phases_; }
  /// True for presentation over the game (full-screen ads, system screens) that keeps taking
  /// presses and time while the game is paused.
  virtual bool RunsWhilePaused() const { return false; }

  /// Puts a sleeping module back into its phases at once: a phase under way still reaches it
  /// when its turn there is yet to come. Any thread; make the work visible first, then wake.
  /// Engine::Initialize wakes every module.
  void Wake();
  /// False from SleepIfIdle until the next Wake.
  bool IsAwake() const;

 protected:
  /// Takes the module out of its phases until Wake, then asks `stillIdle` once more and wakes
  /// it again if work arrived meanwhile (from another thread), so no wake is lost. Main thread,
  /// usually from one of the module's own hooks.
  template <class StillIdle>
  void SleepIfIdle(StillIdle&& stillIdle) {
    Sleep();
    if (!stillIdle()) Wake();
  }

 private:
  friend class Engine;
  void Sleep();
  int order_;
  std::uint8_t phases_;
  // The module's place in the list of each of its phases (-1 for the others).
  std::int8_t slots_[7] = {-1, -1, -1, -1, -1, -1, -1};
};

/// The ModulePhase bits of the per-frame hooks that T overrides, known at compile time: a
/// module is not visited in a phase it has nothing to do in.
template <class T>
constexpr std::uint8_t PhasesOf() {
  auto overrides = [](auto member, auto base) { return !std::is_same_v<decltype(member), decltype(base)>; };
  using Base = EngineModule;
  return (overrides(&T::PlatformEvents, &Base::PlatformEvents) ? kPlatformEventsPhase : 0) |
         (overrides(&T::FixedStep, &Base::FixedStep) ? kFixedStepPhase : 0) |
         (overrides(&T::Pointer, &Base::Pointer) ? kPointerPhase : 0) |
         (overrides(&T::Tweens, &Base::Tweens) ? kTweensPhase : 0) |
         (overrides(&T::Animation, &Base::Animation) ? kAnimationPhase : 0) |
         (overrides(&T::Render, &Base::Render) ? kRenderPhase : 0) |
         (overrides(&T::EndOfFrame, &Base::EndOfFrame) ? kEndOfFramePhase : 0);
}

enum class StartupMoment { BeforeSceneLoad, AfterSceneLoad };

/// Registers a function that Engine::Boot runs before the first scene loads or right after it
/// has loaded. Define one static instance per hook.
class StartupHook {
 public:
  StartupHook(StartupMoment moment, std::function<void()> run);
};

class Engine {
 public:
  /// Resets time, scenes and modules to a fresh state. Main thread.
  static void Initialize(const EngineOptions& options = {});
  /// Destroys every scene (OnDisable/OnDestroy run) and shuts the modules down.
  static void Shutdown();
  static bool IsInitialized();
  static bool IsHeadless();

  /// Runs the BeforeSceneLoad hooks, loads `firstScene` (a name, or the first of the build when
  /// empty), then runs the AfterSceneLoad hooks. False when the scene cannot be loaded.
  static bool Boot(const std::string& firstScene = {});
  /// Runs one frame.
  static void RunFrame();
  /// Runs frames until Application::Quit or until `frames` frames have run (-1: no limit).
  static void Run(int frames = -1);
};

}  // namespace tf
