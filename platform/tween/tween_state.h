#pragma once
// The inside of a tween, shared by the kinds of tween in this folder. Not for game code.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_callback.h"

namespace tf::detail {

/// What a frame's ordinary step of a tween reads and writes, kept apart from the rest of the tween
/// in one dense list in stepping order: one cache line per tween and no pointer to follow before
/// its values. A move's own values are here too, since moves are most of the tweens a frame runs;
/// other kinds keep theirs in their TweenState.
struct alignas(64) TweenStep {
  enum class Kind : std::uint8_t { Custom, WorldMove, LocalMove };
  static constexpr Object* Ended = nullptr;

  /// Alive while the target is, and neither finished nor killed.
  bool IsActive() const { return *life != nullptr; }
  Ease easing() const { return static_cast<Ease>(ease); }

  /// The object pointer inside the target's life cell while the tween runs (the cell is kept
  /// alive by the state's `target`), and a cell that always reads null once it has ended: whether
  /// a tween is still alive is one load and one test.
  Object* const* life = &Ended;
  double elapsed = 0;  // seconds within the current loop
  /// Elapsed time below which a step is an ordinary one: the tween has begun and neither a loop
  /// nor the tween ends on it. -infinity until the tween has begun.
  double steadyUntil = -std::numeric_limits<double>::infinity();
  float perSecond = 0;    // 1 / duration, so that progress is a product
  std::uint8_t ease = 0;  // an Ease, narrowed so that the record fits its cache line
  bool realTime = false;
  bool backward = false;  // this loop plays from the end to the start (odd loops of a Yoyo)
  Kind kind = Kind::Custom;
  // Moves only.
  Transform* transform = nullptr;
  Vector3 start, end;
};
static_assert(sizeof(TweenStep) == 64, "a tween's step record is one cache line");

/// The rest of a tween: what only its start, the end of a loop, its completion and kills use.
/// Kinds other than moves derive from it with the values they drive.
class TweenState {
 public:
  static constexpr size_t Gone = static_cast<size_t>(-1);

  TweenState() = default;
  virtual ~TweenState() = default;
  TweenState(const TweenState&) = delete;
  TweenState& operator=(const TweenState&) = delete;
  /// Reads the start value; runs once, when the delay is over (or when completed before that).
  /// Moves read theirs into their TweenStep instead.
  virtual void Begin() {}
  /// Writes the value at eased progress `e`: 0 is the start, 1 the end, and overshooting curves
  /// go beyond either. Moves are written from their TweenStep instead.
  virtual void Apply(float e) {}

  /// Position in the running lists (kept up to date when they are compacted); Gone once the
  /// tween has left them.
  size_t index = Gone;
  /// Where the record lives in the pool and which of the tweens that lived there it is, for
  /// handles (set by TweenPool).
  std::uint32_t slot = 0;
  std::uint64_t serial = 0;
  long long completedLoops = 0;
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool begun = false;
  Ref<Object> target;
  /// The GameObject of a component target (the target itself otherwise), for Kill by object.
  Ref<Object> owner;
  TweenCallback onComplete;
};

/// A value read through a getter at the start and written through a setter every step.
template <class T>
class ValueTween final : public TweenState {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
  void Begin() override { start_ = getter_(); }
  void Apply(float e) override;

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
};

}  // namespace tf::detail
