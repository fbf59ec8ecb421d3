#pragma once
// Application-wide state and events: focus, pause, quit, target frame rate, data directory.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tf {

/// Why the game is paused: the whole app went to the background (the system's own screens,
/// a minimised window), or a screen of the app's own covers the game while the app stays in
/// the foreground (a full-screen ad).
enum class PauseCause { Background, Covered };

class Application {
 public:
  /// Frames per second the real-time loop aims for; -1 means as fast as the display allows.
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  static bool isFocused() { return focused_; }
  /// True while the game is paused for any cause; its frames then run only the platform's
  /// events, presentation and drawing (engine.h).
  static bool isPaused() { return pausedInBackground_ || covered_; }
  /// True while the app as a whole is in the background.
  static bool isInBackground() { return pausedInBackground_; }
  /// Always false: this build is a player, never an editor.
  static constexpr bool isEditor() { return false; }
  /// Where stored settings, the journal and logs live.
  static const std::filesystem::path& persistentDataPath() { return dataPath_; }
  static void SetPersistentDataPath(std::filesystem::path path) {
    dataPath_ = std::move(path);
    dataPathSets_.fetch_add(1, std::memory_order_release);
  }
  /// Grows with every SetPersistentDataPath, so that what follows the folder (the device log,
  /// on every line) can tell it was set again without comparing paths. Any thread.
  static std::uint64_t persistentDataPathSets() { return dataPathSets_.load(std::memory_order_acquire); }
  /// Root of the content folder (scenes, resources, sprites, sounds).
  static const std::filesystem::path& contentPath() { return contentPath_; }
  static void SetContentPath(std::filesystem::path path) { contentPath_ = std::move(path); }

  /// Tells every active behaviour that the app gained or lost focus (OnApplicationFocus).
  static void NotifyFocus(bool focused);
  /// Records a pause or resume for `cause`. Active behaviours hear OnApplicationPause when the
  /// game as a whole goes from running to paused or back; pause listeners hear only the app's
  /// moves to and from the background. Main thread.
  static void NotifyPause(bool paused, PauseCause cause = PauseCause::Background);
  /// Calls `listener` with every move of the app to or from the background until removed
  /// (plug-ins that watch the app's state without an object of their own). Returns the id for
  /// RemovePauseListener. Main thread.
  static int AddPauseListener(std::function<void(bool paused)> listener);
  static void RemovePauseListener(int id);
  /// Asks the main loop to stop after the current frame.
  static void Quit() { quitRequested_ = true; }
  static bool IsQuitRequested() { return quitRequested_; }

 private:
  friend class Engine;
  static inline int targetFrameRate_ = -1;
  static inline bool focused_ = true;
  static inline bool pausedInBackground_ = false;
  static inline bool covered_ = false;
  static inline bool quitRequested_ = false;
  static inline std::filesystem::path dataPath_;
  static inline std::atomic<std::uint64_t> dataPathSets_{0};
  static inline std::filesystem::path contentPath_;
  static inline std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
  static inline int nextPauseListener_ = 1;
};

}  // namespace tf
