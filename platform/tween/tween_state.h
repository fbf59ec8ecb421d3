#pragma once
// The inside of a tween, shared by the kinds of tween in this folder. Not for game code.

#include <functional>

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace tf::detail {

// The fields the update loop reads every frame come first, with a move's own values right after
// them, so that stepping a tween touches as few cache lines as it can; what only creation,
// completion and kills use (the handles and the callback) is kept behind.
class TweenState {
 public:
  /// Moves are most of the tweens a frame runs; the update loop writes them itself, without
  /// the indirect call every other kind goes through.
  enum class Kind : unsigned char { Virtual, Move };

  TweenState() = default;
  virtual ~TweenState() = default;
  /// Reads the start value; runs once, when the delay is over (or when completed before that).
  virtual void Begin() {}
  /// Writes the value at eased progress `e`: 0 is the start, 1 the end, and overshooting curves
  /// go beyond either.
  virtual void Apply(float e) = 0;

  /// Alive while the target is, and neither finished nor killed.
  bool IsActive() const { return !dead && life && *life; }

  /// The object pointer inside the target's life cell (kept alive by `target`), read directly
  /// so the per-frame check is one load rather than two tests through the shared handle.
  Object* const* life = nullptr;
  double elapsed = 0;  // within the current loop
  long long completedLoops = 0;
  float duration = 0;
  float delay = 0;
  int loops = 1;       // -1: for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool realTime = false;
  bool begun = false;
  bool dead = false;
  Kind kind = Kind::Virtual;

 protected:
  // Used by MoveTween only; here rather than in it so that it sits beside the fields above.
  struct MoveData {
    Transform* t = nullptr;
    Vector3 start, end;
    bool local = false;
  } move;

 public:
  Ref<Object> target;
  /// The GameObject of a component target (the target itself otherwise), for Kill by object.
  Ref<Object> owner;
  std::function<void()> onComplete;
};

/// Drives a transform's world or local position straight to an end position.
class MoveTween final : public TweenState {
 public:
  MoveTween(Transform* t, bool local, Vector3 end) {
    kind = Kind::Move;
    move.t = t;
    move.local = local;
    move.end = end;
  }
  void Begin() override { move.start = move.local ? move.t->localPosition() : move.t->position(); }
  void Apply(float e) override { Write(e); }
  /// Apply without the indirect call, for the update loop.
  void Write(float e) {
    Vector3 v = Vector3::Lerp(move.start, move.end, e);
    move.local ? move.t->SetLocalPosition(v) : move.t->SetPosition(v);
  }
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
