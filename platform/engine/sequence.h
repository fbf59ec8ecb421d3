#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   Sequence Blink(Ref<GameObject> lamp) {
//     for (int i = 0; i < 3; ++i) {
//       lamp->SetActive(false);
//       co_await WaitSeconds(0.2f);     // game time: stops while timeScale is 0
//       lamp->SetActive(true);
//       co_await WaitRealtime(0.2f);    // unscaled time
//     }
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await OtherSequence();         // runs as a nested step of this one
//   }
//   StartSequence(Blink(lamp));
//
// Every wait takes at least one frame. Waiting sequences resume in the frame's sequence phase,
// after Update. An exception thrown inside a sequence is logged and ends the whole sequence.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/sequence_frames.h"
#include "platform/engine/time.h"

namespace tf {

struct SequenceState;
class AsyncOperation;

class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // Frames come from kept storage: starting a sequence takes no memory once one of its size
    // has ended before.
    static void* operator new(std::size_t size) { return detail::AllocateSequenceFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeSequenceFrame(frame, size); }

    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
  };

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  ~Sequence();

  struct NestedAwaiter;
  /// Awaiting a sequence inside a sequence runs it as a nested step.
  NestedAwaiter operator co_await() && noexcept;

 private:
  friend class SequenceScheduler;
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

struct Sequence::NestedAwaiter {
  Sequence child;
  bool await_ready() noexcept { return !child.handle_ || child.handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    child.handle_.promise().state = parent.promise().state;
    child.handle_.promise().continuation = parent;
    return child.handle_;
  }
  void await_resume() {
    if (child.handle_ && child.handle_.promise().error) std::rethrow_exception(child.handle_.promise().error);
  }
};

inline Sequence::NestedAwaiter Sequence::operator co_await() && noexcept { return NestedAwaiter{std::move(*this)}; }

/// What a suspended sequence waits for.
struct SequenceWait {
  enum class Kind { NextFrame, GameTime, Realtime, Predicate } kind = Kind::NextFrame;
  double until = 0;
  std::function<bool()> predicate;
};

struct SequenceState {
  std::uint64_t id = 0;
  Ref<Behaviour> owner;
  Behaviour* ownerRaw = nullptr;
  Sequence::Handle root;
  std::coroutine_handle<> resumePoint;
  SequenceWait wait;
  int suspendedFrame = 0;
  bool executing = false;
  bool stopped = false;
  void Suspend(std::coroutine_handle<> at, SequenceWait what);
};

namespace detail {
struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    h.promise().state->Suspend(h, std::move(wait));
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (scaled by timeScale).
detail::WaitAwaiter WaitSeconds(float seconds);
/// Waits `seconds` of unscaled time.
detail::WaitAwaiter WaitRealtime(float seconds);
/// Waits until the next frame's sequence phase.
detail::WaitAwaiter NextFrame();
/// Waits until `predicate` returns true; it is tested once per frame.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
/// Waits while `predicate` returns true.
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);
/// Waits until an asynchronous scene load has been performed.
detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation);

/// Runs the sequences of all behaviours. Engine-internal apart from the counters.
class SequenceScheduler {
 public:
  static SequenceHandle Start(Behaviour& owner, Sequence sequence);
  static void Stop(Behaviour& owner, SequenceHandle handle);
  static void StopOwnedBy(Behaviour& owner);
  /// Resumes every sequence whose wait is over; run once per frame. A frame before any wait
  /// can be over costs two comparisons.
  static void Tick() {
    if (Time::time() >= nextGameDue_ || Time::unscaledTime() >= nextRealDue_) RunDue();
  }
  static size_t RunningCount();
  static void Reset();

 private:
  friend struct SequenceState;
  static void RunDue();
  /// Brings the bounds below forward to cover `wait`.
  static void Expect(const SequenceWait& wait);
  // No wait is over before these times, on the game's and on the unscaled clock. Waits for the
  // next frame or a predicate, and sequences left for a later sweep, set the first to minus
  // infinity. A bound may be early (the sequence that set it stopped), which costs a pass.
  static inline double nextGameDue_ = std::numeric_limits<double>::infinity();
  static inline double nextRealDue_ = std::numeric_limits<double>::infinity();
  static void Resume(SequenceState& state);
  static void Collect();
  static void Release(SequenceState& state);
};

}  // namespace tf
