#pragma once
// The inside of a tween, shared by the kinds of tween in this folder. Not for game code.

#include <functional>

#include "platform/engine/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace tf::detail {

class TweenState {
 public:
  virtual ~TweenState() = default;
  /// Reads the start value; runs once, when the delay is over (or when completed before that).
  virtual void Begin() {}
  /// Writes the value at eased progress `e`: 0 is the start, 1 the end, and overshooting curves
  /// go beyond either.
  virtual void Apply(float e) = 0;

  /// Alive while the target is, and neither finished nor killed.
  bool IsActive() const { return !dead && target.get() != nullptr; }

  Ref<Object> target;
  /// The GameObject of a component target (the target itself otherwise), for Kill by object.
  Ref<Object> owner;
  float duration = 0;
  float delay = 0;
  double elapsed = 0;  // within the current loop
  long long completedLoops = 0;
  int loops = 1;       // -1: for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool realTime = false;
  bool begun = false;
  bool dead = false;
  std::function<void()> onComplete;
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
