/*
 * A background thread compares the count of completed frames with the count it last saw and logs
 * one warning when that count stands still too long. The engine module raises the count at the end
 * of a frame and stops the thread at shutdown, and the registered Java class leads the plug-in's
 * "create" and "start" to the same static methods. One mutex guards the thread handle, the flags
 * and the clock. The two counters are atomic, so the main loop does not wait for a check in
 * progress.
 */
#include "game/flow/anr_watchdog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/android/android_java.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"

namespace {
using Clock = std::chrono::steady_clock;

struct Watchdog {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable checked;
  std::thread thread;
  bool stopping = false;
  bool created = false;
  bool checkRequested = false;
  // Finished checks, raised with the mutex held. CheckNow waits for it to pass the value it saw,
  // which proves that a check ran after its request.
  std::int64_t checks = 0;
  std::function<double()> clock;  // empty: the steady clock
  std::atomic<std::int64_t> frames{0};
  std::atomic<std::int64_t> stalls{0};

  // Called with the mutex held.
  double Now() const {
    if (clock) return clock();
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  }

  void Run() {
    std::unique_lock lock(mutex);
    // The baseline is taken when the thread starts, so time before that does not count towards a
    // stall.
    std::int64_t lastFrames = frames.load();
    double lastProgress = Now();
    bool reported = false;
    while (!stopping) {
      // The wait releases the mutex while it sleeps, which lets Stop and CheckNow get in; a
      // request cuts the 500 ms short.
      wake.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping || checkRequested; });
      if (stopping) break;
      Check(lastFrames, lastProgress, reported);
      checkRequested = false;
      ++checks;
      checked.notify_all();
    }
    // Frees a CheckNow caller whose request was overtaken by the stop, since Stop itself only
    // notifies `wake`.
    checked.notify_all();
  }

  // If the count stays at 120, a check at 4.9 s is silent, the first at 5.0 s or later warns, and
  // the following ones are silent until the count moves.
  void Check(std::int64_t& lastFrames, double& lastProgress, bool& reported) {
    std::int64_t now = frames.load();
    if (now != lastFrames) {
      lastFrames = now;
      lastProgress = Now();
      reported = false;
      return;
    }
    double stalled = Now() - lastProgress;
    if (!reported && stalled >= AnrWatchdog::StallSeconds) {
      reported = true;
      stalls.fetch_add(1);
      // The console log is safe from any thread.
      tf::Debug::LogWarning("ANRSucker: the main loop has not completed a frame for " +
                            std::to_string(static_cast<int>(stalled)) + " s");
    }
  }
};

Watchdog& TheWatchdog() {
  static Watchdog watchdog;
  return watchdog;
}

// Counts completed frames and stops the thread with the engine.
class WatchdogModule : public tf::EngineModule {
 public:
  WatchdogModule() : EngineModule(1000, tf::PhasesOf<WatchdogModule>()) {}
  void EndOfFrame() override { AnrWatchdog::FrameCompleted(); }
  // Destroying a std::thread that is still joinable ends the process, so the thread must be joined
  // before the static Watchdog is torn down.
  void Shutdown() override { AnrWatchdog::Stop(); }
};
WatchdogModule watchdogModule;

// The plug-in class as the splash's watchdog object calls it.
struct RegisterPlugin {
  RegisterPlugin() {
    auto definition = std::make_shared<tf::JavaClassDefinition>();
    definition->staticMethods.push_back({"create", [](const tf::JavaArgs&) -> tf::JavaValue {
                                           AnrWatchdog::Create();
                                           return {};
                                         }});
    definition->staticMethods.push_back({"start", [](const tf::JavaArgs&) -> tf::JavaValue {
                                           AnrWatchdog::Start();
                                           return {};
                                         }});
    tf::JavaClassRegistry::Register("ANRSucker", definition);
  }
} registerPlugin;
}  // namespace

void AnrWatchdog::Create() {
  std::lock_guard lock(TheWatchdog().mutex);
  TheWatchdog().created = true;
}

void AnrWatchdog::Start() {
  Watchdog& w = TheWatchdog();
  std::lock_guard lock(w.mutex);
  // Assigning to a joinable std::thread would end the process, so a second start must leave here.
  if (w.thread.joinable()) return;
  w.stopping = false;
  w.thread = std::thread([&w] { w.Run(); });
}

void AnrWatchdog::Stop() {
  Watchdog& w = TheWatchdog();
  {
    // The lock ends with this block: Run needs the mutex to leave its wait, so joining while
    // holding it would deadlock.
    std::lock_guard lock(w.mutex);
    if (!w.thread.joinable()) return;
    w.stopping = true;
  }
  w.wake.notify_all();
  w.thread.join();
}

bool AnrWatchdog::IsRunning() {
  std::lock_guard lock(TheWatchdog().mutex);
  return TheWatchdog().thread.joinable();
}

std::int64_t AnrWatchdog::StallsReported() { return TheWatchdog().stalls.load(); }
void AnrWatchdog::FrameCompleted() { TheWatchdog().frames.fetch_add(1, std::memory_order_relaxed); }

// The clock is called with the mutex held, so `now` must not call back into methods that lock it.
void AnrWatchdog::UseClock(std::function<double()> now) {
  std::lock_guard lock(TheWatchdog().mutex);
  TheWatchdog().clock = std::move(now);
}

bool AnrWatchdog::CheckNow() {
  Watchdog& w = TheWatchdog();
  std::unique_lock lock(w.mutex);
  if (!w.thread.joinable() || w.stopping) return false;
  std::int64_t after = w.checks;
  w.checkRequested = true;
  w.wake.notify_all();
  w.checked.wait(lock, [&] { return w.checks > after || w.stopping; });
  return w.checks > after;
}
