#pragma once
// Application-wide state and events: focus, pause, quit, target frame rate, data directory.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tf {

class Application {
 public:
  /// Frames per second the real-time loop aims for; -1 means as fast as the display allows.
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  static bool isFocused() { return focused_; }
  static bool isPaused() { return paused_; }
  /// Always false: this build is a player, never an editor.
  static constexpr bool isEditor() { return false; }
  /// Where stored settings, the journal and logs live.
  static const std::filesystem::path& persistentDataPath() { return dataPath_; }
  static void SetPersistentDataPath(std::filesystem::path path) { dataPath_ = std::move(path); }
  /// Root of the content folder (scenes, resources, sprites, sounds).
  static const std::filesystem::path& contentPath() { return contentPath_; }
  static void SetContentPath(std::filesystem::path path) { contentPath_ = std::move(path); }

  /// Tells every active behaviour that the app gained or lost focus (OnApplicationFocus).
  static void NotifyFocus(bool focused);
  /// Tells every active behaviour, then every pause listener, that the app went to or came
  /// from the background.
  static void NotifyPause(bool paused);
  /// Calls `listener` with every pause change until removed (plug-ins that watch the app's
  /// state without an object of their own). Returns the id for RemovePauseListener. Main thread.
  static int AddPauseListener(std::function<void(bool paused)> listener);
  static void RemovePauseListener(int id);
  /// Asks the main loop to stop after the current frame.
  static void Quit() { quitRequested_ = true; }
  static bool IsQuitRequested() { return quitRequested_; }

 private:
  friend class Engine;
  static inline int targetFrameRate_ = -1;
  static inline bool focused_ = true;
  static inline bool paused_ = false;
  static inline bool quitRequested_ = false;
  static inline std::filesystem::path dataPath_;
  static inline std::filesystem::path contentPath_;
  static inline std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
  static inline int nextPauseListener_ = 1;
};

}  // namespace tf
