#pragma once
// TweenCallback: what a tween calls when it completes. Like a move-only std::function<void()>,
// but a callable of up to InlineSize bytes (a lambda capturing a Ref or two, or a std::function)
// lives inside the callback itself, so that setting one takes no memory from the heap; larger
// ones are allocated. Main thread only, like the tweens that hold them.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace tf {

class TweenCallback {
 public:
  static constexpr std::size_t InlineSize = 48;

  /// An empty callback; calling it does nothing.
  TweenCallback() = default;
  TweenCallback(std::nullptr_t) {}
  /// Takes any callable with no arguments; its result is ignored. An empty std::function gives
  /// an empty callback.
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TweenCallback> && std::is_invocable_v<std::decay_t<F>&>)
  TweenCallback(F&& callable) {  // NOLINT(google-explicit-constructor): lambdas convert like to std::function
    using Stored = std::decay_t<F>;
    if constexpr (std::is_constructible_v<bool, const Stored&>)
      if (!static_cast<bool>(callable)) return;
    if constexpr (StoredInline<Stored>()) {
      ::new (static_cast<void*>(buffer_)) Stored(std::forward<F>(callable));
      ops_ = &InlineOps<Stored>::ops;
    } else {
      *reinterpret_cast<Stored**>(buffer_) = new Stored(std::forward<F>(callable));
      ops_ = &HeapOps<Stored>::ops;
    }
  }

  TweenCallback(TweenCallback&& other) noexcept { TakeFrom(other); }
  TweenCallback& operator=(TweenCallback&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  TweenCallback(const TweenCallback&) = delete;
  TweenCallback& operator=(const TweenCallback&) = delete;
  ~TweenCallback() { Reset(); }

  /// Whether there is something to call.
  explicit operator bool() const { return ops_ != nullptr; }
  /// Calls the callable; does nothing when empty. Exceptions from it pass through.
  void operator()() {
    if (ops_) ops_->invoke(buffer_);
  }
  /// Destroys the callable (and its captures) and leaves the callback empty.
  void Reset() {
    if (ops_) std::exchange(ops_, nullptr)->destroy(buffer_);
  }

 private:
  struct Ops {
    void (*invoke)(void* buffer);
    void (*moveTo)(void* from, void* to) noexcept;  // leaves `from` destroyed
    void (*destroy)(void* buffer) noexcept;
  };

  template <class F>
  static constexpr bool StoredInline() {
    return sizeof(F) <= InlineSize && alignof(F) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<F>;
  }

  template <class F>
  struct InlineOps {
    static F& Get(void* b) { return *std::launder(reinterpret_cast<F*>(b)); }
    static constexpr Ops ops{
        [](void* b) { std::invoke(Get(b)); },
        [](void* from, void* to) noexcept {
          ::new (to) F(std::move(Get(from)));
          Get(from).~F();
        },
        [](void* b) noexcept { Get(b).~F(); },
    };
  };

  template <class F>
  struct HeapOps {
    static F*& Get(void* b) { return *reinterpret_cast<F**>(b); }
    static constexpr Ops ops{
        [](void* b) { std::invoke(*Get(b)); },
        [](void* from, void* to) noexcept { *reinterpret_cast<F**>(to) = Get(from); },
        [](void* b) noexcept { delete Get(b); },
    };
  };

  void TakeFrom(TweenCallback& other) noexcept {
    if (!other.ops_) return;
    ops_ = std::exchange(other.ops_, nullptr);
    ops_->moveTo(other.buffer_, buffer_);
  }

  alignas(std::max_align_t) unsigned char buffer_[InlineSize];
  const Ops* ops_ = nullptr;
};

}  // namespace tf
