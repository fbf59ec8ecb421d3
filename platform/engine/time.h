#pragma once
// Time as the game sees it. Game time is scaled by timeScale; unscaled time is not.
// Values change only between frames (and inside fixed steps, where deltaTime is the fixed step).
// Everything here belongs to the main thread except timeAnyThread().

#include <atomic>

namespace tf {

class Time {
 public:
  /// Scaled seconds of the current frame (the fixed step inside FixedUpdate and physics).
  static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  /// Scaled seconds since the engine started.
  static double time() { return time_; }
  /// time() as the engine published it for the current frame, safe to read on any thread
  /// (service callbacks); equal to time() on the main thread.
  static double timeAnyThread() { return publishedTime_.load(std::memory_order_relaxed); }
  /// Unscaled seconds since the engine started.
  static double unscaledTime() { return unscaledTime_; }
  /// Seconds since start-up on the engine's clock (virtual in headless runs).
  static double realtimeSinceStartup() { return unscaledTime_; }
  static float timeScale() { return timeScale_; }
  /// Scales game time; negative values are clamped to 0.
  static void SetTimeScale(float value) { timeScale_ = value < 0 ? 0 : value; }
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  static float maximumDeltaTime() { return maximumDeltaTime_; }
  /// Frames begun since the engine started; 0 before the first.
  static int frameCount() { return frameCount_; }
  static bool inFixedTimeStep() { return inFixedStep_; }

 private:
  friend class Engine;
  static void Reset();
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  // A copy of time_ that other threads may read; written with it, once per frame.
  static inline std::atomic<double> publishedTime_{0};
  static inline double unscaledTime_ = 0;
  static inline float timeScale_ = 1;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline float maximumDeltaTime_ = 1.0f / 3.0f;
  static inline int frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace tf
