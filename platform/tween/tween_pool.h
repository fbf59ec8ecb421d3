#pragma once
// The storage of tween records, for the kinds of tween in this folder. Not for game code.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/tween/tween_state.h"

namespace tf::detail {

/// Where tween records live. A record is made in storage kept for its kind and destroyed when
/// its tween leaves the running lists; the storage then waits for the next tween of that kind, so
/// that a steady state which starts and ends tweens takes no memory from the heap.
class TweenPool {
 public:
  /// A new record of kind S built from `args`, in spare storage of that kind when there is some.
  template <class S, class... Args>
  static S* New(Args&&... args) {
    static_assert(std::is_base_of_v<TweenState, S>);
    static_assert(alignof(S) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    const std::uint32_t slot = Take(KindOf<S>(), sizeof(S));
    S* state;
    try {
      state = ::new (Storage(slot)) S(std::forward<Args>(args)...);
    } catch (...) {
      Give(slot);
      throw;
    }
    Bind(slot, state);
    return state;
  }
  /// Destroys a record made by New and keeps its storage for the next tween of its kind.
  static void Free(TweenState* state);
  /// The live record that a handle names, or null once that tween's record has been freed.
  static TweenState* Find(std::uint32_t slot, std::uint64_t serial);
  /// Destroys every record still live and gives all storage back to the heap.
  static void Clear();

 private:
  static std::uint32_t NewKind();
  template <class S>
  static std::uint32_t KindOf() {
    static const std::uint32_t kind = NewKind();
    return kind;
  }
  // A free slot of `kind` with storage for `size` bytes.
  static std::uint32_t Take(std::uint32_t kind, std::size_t size);
  static void* Storage(std::uint32_t slot);
  // Makes the slot's record `state`, under a serial no earlier record has had.
  static void Bind(std::uint32_t slot, TweenState* state);
  // Puts a slot whose record is gone (or was never made) back among its kind's spares.
  static void Give(std::uint32_t slot);
};

}  // namespace tf::detail
