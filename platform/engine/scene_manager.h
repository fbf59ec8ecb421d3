#pragma once
// Loading and unloading scenes. Scenes come from content/Scenes/<name>.json; the build's order
// is content/Scenes/build.json ({"scenes": ["Splash", "Gameplay", ...]}).
//
// A load replaces the active scene at the end of the frame in which it was asked for (a
// synchronous load) or of the next frame (an asynchronous load). Objects moved to the
// persistent scene with DontDestroyOnLoad survive every load.

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/time.h"

namespace tf {

class Scene;

/// Progress of an asynchronous scene load. Awaitable from a timed sequence (WaitUntil).
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  /// 0 until the load is performed, then 1.
  float progress() const { return done_ ? 1.0f : 0.0f; }
  /// Whether the load succeeded; meaningful once isDone.
  bool succeeded() const { return succeeded_; }
  /// Whether a later load request replaced this one before it was performed (then done and
  /// not succeeded).
  bool superseded() const { return superseded_; }
  /// Called once the load has been performed or superseded (from inside the call that asked
  /// for the newer load), on the main thread.
  std::function<void(AsyncOperation&)> completed;

 private:
  friend class SceneManager;
  bool done_ = false;
  bool succeeded_ = false;
  bool superseded_ = false;
};

class SceneManager {
 public:
  /// Reads the build's scene list; false and an error line when it is missing or malformed.
  static bool LoadBuildList();
  static const std::vector<std::string>& BuildScenes();
  static int sceneCountInBuildSettings();

  /// Asks for the scene `name` to replace the active one at the end of this frame, in place
  /// of any load still pending. An unknown name logs one error and changes nothing.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  /// As LoadScene, performed at the end of the next frame.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  /// Reloads the active scene.
  static void ReloadActiveScene();

  /// Replaces the active scene now (callbacks of the old and new objects run). When the file
  /// is unreadable or its content has errors, logs them, keeps the active scene as it was and
  /// returns false. Engine and tests.
  static bool LoadSceneNow(const std::string& name);
  /// Replaces the active scene with an empty one called `name`. Engine and tests.
  static Scene& CreateEmptyScene(const std::string& name);

  static Scene& GetActiveScene();
  static Scene& PersistentScene();
  /// Every loaded scene: the persistent one first.
  /// The persistent scene and the active scene, in that order; either may be null. The same as
  /// LoadedScenes without building a list, for searches made every frame.
  static std::array<Scene*, 2> LoadedScenePair();
  static std::vector<Scene*> LoadedScenes();
  /// Calls `listener` after every scene load, with the new scene, until removed. Main thread.
  static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
  static void RemoveSceneLoadedListener(int id);

  /// Performs a pending load; run by the engine at the end of the frame. One comparison on
  /// frames with none due.
  static void PerformPendingLoad() {
    if (Time::frameCount() >= pendingLoadFrame_) PerformLoad();
  }
  static void Reset();

 private:
  static void PerformLoad();
  // The frame from which the pending load is performed; the largest int when there is none.
  static inline int pendingLoadFrame_ = std::numeric_limits<int>::max();
  static void Request(const std::string& name, int delayFrames, std::shared_ptr<AsyncOperation> op);
  static void Finish(AsyncOperation& op, bool succeeded, bool superseded);
};

}  // namespace tf
