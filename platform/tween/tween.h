#pragma once
// Tweens: values driven from where they are to a target value over a duration.
//
//   Tweens::Move(transform, {0, 4, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([] {...});
//   Tweens::LocalRotate(transform, {0, 0, 30}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
//   Tweens::Kill(&wing->transform());    // every tween of that transform, none completed
//
// Sprites and UI elements have typed tweens beside them, targeting the component they drive:
// RenderTweens (platform/render/render_tweens.h) for sprite colour and fades, UITweens
// (platform/ui/ui_tweens.h) for UI colour, fill, anchored position and typed text. Prefer them
// to a hand-written getter/setter pair with To.
//
// Rules:
// - Tweens advance once per frame in the engine's tween phase, after Update, timed sequences and
//   delayed calls and before animation and LateUpdate. Game time (scaled) unless SetRealTime.
// - A tween reads its start value when its delay is over, so whatever moved the value meanwhile
//   is where it starts from. Loops replay from that same start value.
// - Every tween has a target object (the transform, camera or component whose value it drives)
//   and is owned by it: once the target is destroyed the tween ends silently, without a
//   completion callback, and its getter and setter are never called again.
// - The completion callback runs once, in the tween phase, after the end value has been written.
//   A tween killed without completing never calls it.
// - A duration of 0 or less writes the end value at the tween's first update and completes.
// - An ended tween's record and list places are reused by later tweens, so starting tweens in a
//   steady state takes no memory from the heap, accessors and completion callbacks included as
//   long as their captures are small (a few pointers or Refs). Paths and typewriters still copy
//   the waypoints and text they are given.
// All of this is main-thread only.

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_callback.h"

namespace tf {

class Camera;
class Transform;

namespace detail {
class TweenState;
}

/// How a looped tween replays: from the start each time, or forward then backward in turn.
enum class LoopType { Restart, Yoyo };

/// How a rotation tween turns: the shortest way to the target orientation, or through every
/// degree from the current Euler angles to the given ones (360 on z is one full turn).
enum class RotateMode { Shortest, Beyond360 };

/// Straight segments between waypoints, or a smooth curve through them.
enum class PathType { Linear, CatmullRom };

/// How a path tween orients its transform when `orientToPath` is set: Full3D turns local +z
/// along the path (y up); TopDown2D turns only about z so that local +x points along the path.
enum class PathMode { Full3D, TopDown2D };

struct PathOptions {
  PathType type = PathType::Linear;
  PathMode mode = PathMode::Full3D;
  /// Samples per segment used to measure and follow curved segments; straight ones are exact.
  int resolution = 10;
  bool orientToPath = false;
};

/// The value types a getter/setter tween can drive. A double literal (1.0 rather than 1.0f) is
/// not one of them and fails to compile instead of failing to link.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
                     std::same_as<T, Color> || std::same_as<T, Quaternion>;

/// A handle on one tween. Copies share the tween; the handle reads as inactive once the tween
/// has completed, been killed or lost its target, and stays so when a later tween reuses the
/// ended one's record. Calls on an inactive handle do nothing.
class Tween {
 public:
  /// An empty handle, inactive.
  Tween() = default;

  /// Easing curve of the tween (the default is Tweens::DefaultEase() at creation).
  Tween& SetEase(Ease ease);
  /// Seconds to wait before the tween starts; only meaningful before it has started.
  Tween& SetDelay(float seconds);
  /// Plays `count` loops (any negative count: for ever; 0 counts as 1) of the whole duration
  /// each; with Yoyo every other loop plays backward, so an even count ends at the start value.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  /// Called once when the tween completes (not when killed or when its target is destroyed).
  /// The callable and its captures are destroyed once the tween has ended.
  Tween& OnComplete(TweenCallback callback);
  /// Runs on unscaled time, so it keeps going while Time::timeScale() is 0.
  Tween& SetRealTime(bool realTime = true);

  /// Ends the tween; with `complete` it first writes the end value of its last loop (the
  /// forward end for endless loops) and calls its completion callback.
  void Kill(bool complete = false);
  /// Kill(true).
  void Complete() { Kill(true); }
  /// True while the tween is waiting for its delay or running.
  bool IsActive() const;
  /// IsActive().
  explicit operator bool() const { return IsActive(); }

 private:
  friend class Tweens;
  explicit Tween(const detail::TweenState& state);
  // The running record this handle names, or null.
  detail::TweenState* Running() const;
  std::uint32_t slot_ = 0;
  std::uint64_t serial_ = 0;  // 0: no tween
};

class Tweens {
 public:
  /// Easing given to new tweens unless they set their own (OutQuad at start-up).
  static Ease DefaultEase();
  /// Sets the easing of tweens created later; running tweens keep theirs. Reset by Engine::Initialize.
  static void SetDefaultEase(Ease ease);

  // --- Generic values -------------------------------------------------------------------------
  /// Drives a value read by `getter` and written by `setter` to `end` over `duration` seconds.
  /// T is float, Vector2, Vector3, Color or Quaternion (quaternions by spherical interpolation).
  /// The tween ends when `target` is destroyed; the getter and setter may use it freely.
  /// A null target or an empty getter or setter gives an inactive handle and no tween.
  template <TweenValue T>
  static Tween To(Ref<Object> target, std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
  /// Drives only the alpha of a colour value (a fade) to `alpha`; the other channels are left as
  /// they are at each step.
  static Tween ToAlpha(Ref<Object> target, std::function<Color()> getter, std::function<void(Color)> setter,
                       float alpha, float duration);

  // --- Transforms (world forms use position/rotation, Local forms the local values) -----------
  /// Moves to a world position over `duration` seconds.
  static Tween Move(Transform& transform, Vector3 end, float duration);
  /// Moves one world axis; the other axes stay free for other tweens or code.
  static Tween MoveX(Transform& transform, float end, float duration);
  /// MoveX on the world y axis.
  static Tween MoveY(Transform& transform, float end, float duration);
  /// MoveX on the world z axis.
  static Tween MoveZ(Transform& transform, float end, float duration);
  /// Moves to a position local to the parent.
  static Tween LocalMove(Transform& transform, Vector3 end, float duration);
  /// Moves one local axis, leaving the others free.
  static Tween LocalMoveX(Transform& transform, float end, float duration);
  /// LocalMoveX on the local y axis.
  static Tween LocalMoveY(Transform& transform, float end, float duration);
  /// LocalMoveX on the local z axis.
  static Tween LocalMoveZ(Transform& transform, float end, float duration);
  /// Rotates to world Euler angles in degrees.
  static Tween Rotate(Transform& transform, Vector3 endDegrees, float duration, RotateMode mode = RotateMode::Shortest);
  /// Rotates to local Euler angles in degrees.
  static Tween LocalRotate(Transform& transform, Vector3 endDegrees, float duration,
                           RotateMode mode = RotateMode::Shortest);
  /// Scales the local scale to `end` on every axis.
  static Tween Scale(Transform& transform, float end, float duration);
  /// Scales the local scale to `end`, per axis.
  static Tween Scale(Transform& transform, Vector3 end, float duration);
  /// Scales one local axis, leaving the others free.
  static Tween ScaleX(Transform& transform, float end, float duration);
  /// ScaleX on the y axis.
  static Tween ScaleY(Transform& transform, float end, float duration);
  /// ScaleX on the z axis.
  static Tween ScaleZ(Transform& transform, float end, float duration);
  /// Moves through `waypoints` (world positions) at constant speed along the path, starting from
  /// where the transform is when the tween starts. No waypoints: the tween holds still.
  static Tween Path(Transform& transform, std::vector<Vector3> waypoints, float duration, PathOptions options = {});
  /// Path through positions local to the parent.
  static Tween LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                         PathOptions options = {});
  /// Moves to world `end` while hopping `numJumps` times (at least 1), each an arc rising
  /// `jumpPower` world units above the straight line from start to end.
  static Tween Jump(Transform& transform, Vector3 end, float jumpPower, int numJumps, float duration);
  /// Jump to a local position; the arcs rise along the parent's y axis.
  static Tween LocalJump(Transform& transform, Vector3 end, float jumpPower, int numJumps, float duration);

  // --- Presentation ---------------------------------------------------------------------------
  /// Drives the camera's orthographic size (half the view height, world units).
  static Tween OrthoSize(Camera& camera, float end, float duration);
  /// Types `text` in over `duration` seconds: each step writes the leading visible characters
  /// (UTF-8 code points) through `setter`, in order, never scrambled. With `richText`, tags such
  /// as <b> or <color=#f00> take no time, are written whole or not at all, and tags opened in
  /// the written part are closed so the part renders as it will in the full text. The first
  /// step writes "" (or the first characters). A null target or empty setter: inactive handle.
  static Tween Typewriter(Ref<Object> target, std::function<void(const std::string&)> setter, std::string text,
                          float duration, bool richText = true);

  // --- Control --------------------------------------------------------------------------------
  /// Ends every tween whose target is `target` or a component of the GameObject `target`;
  /// with `complete` each writes its end value and calls its callback. Returns how many ended.
  static int Kill(const Object* target, bool complete = false);
  /// Ends every tween. Returns how many ended.
  static int KillAll(bool complete = false);
  /// Whether any active tween targets `target` (or a component of the GameObject `target`).
  static bool IsTweening(const Object* target);
  /// Number of active tweens.
  static int ActiveCount();

  /// Advances every tween by `deltaTime` (game-time tweens) or `unscaledDeltaTime` (real-time
  /// ones). The engine calls this once per frame; tools and benchmarks may call it directly.
  static void Update(float deltaTime, float unscaledDeltaTime);

 private:
  /// Runs a record made by detail::TweenPool::New; a null target frees it and gives no tween.
  static Tween Add(detail::TweenState* state, Ref<Object> target, float duration);
  /// Add for a move, whose values the update loop keeps in its own records.
  static Tween AddMove(Transform& transform, bool local, Vector3 end, float duration);
};

}  // namespace tf
