#pragma once
// Camera: an orthographic 2D camera looking toward +z:
// it sits at negative z and sees the plane z = 0. Screen coordinates are pixels of the logical
// screen with the origin at the bottom left (Screen::width() x Screen::height()).

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace tf {

/// The logical screen the game draws to: 1080 x 1920 portrait unless the window says otherwise.
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  /// Set by the window when it opens or resizes. Main thread.
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  /// Seconds of inactivity before the device dims; -1 (never sleep) or -2 (system setting).
  static int sleepTimeout() { return sleepTimeout_; }
  static void SetSleepTimeout(int value) { sleepTimeout_ = value; }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline int sleepTimeout_ = -2;
};

class Camera : public Behaviour {
 public:
  /// Half the height of the view, in world units.
  float orthographicSize = 5.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// Cameras with a higher depth draw later.
  float depth = 0;

  /// The first enabled camera on an active object tagged "MainCamera", or nullptr. Kept from
  /// one call to the next until something that decides it changes. Main thread.
  static Camera* main();
  /// Makes the next main() search again: a camera was enabled, disabled or destroyed, or an
  /// object's tag, activity or scene changed. Engine-internal; main thread.
  static void ForgetMain() { mainKnown_ = false; }

  void OnEnable() override { ForgetMain(); }
  void OnDisable() override { ForgetMain(); }
  ~Camera() override { ForgetMain(); }

  /// Width over height of the screen.
  float aspect() const;
  /// Pixel position (origin bottom left) and distance from the camera to a world point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  /// World point to pixel position; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// Screen position in [0, 1] x [0, 1] (origin bottom left) to a world point at depth 0.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;

 private:
  static inline Camera* main_ = nullptr;
  static inline bool mainKnown_ = false;
};

}  // namespace tf
