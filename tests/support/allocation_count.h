#pragma once
// Counts heap allocations made on one thread, for the programs that hold frames to a budget of
// allocations (a test and a benchmark). It replaces the global operator new and delete, so it
// belongs in exactly one source file of a program, and only in programs that ask for it.
//
// Only the counting thread's allocations count: service threads run on their own schedule and
// are not part of the frame that the main thread runs.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace tf::testing {

namespace detail {
inline thread_local long* allocationCounter = nullptr;

inline void* CountedAllocate(std::size_t size, std::size_t alignment) {
  if (long* counter = allocationCounter) ++*counter;
  if (size == 0) size = 1;
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace detail

/// Counts the calling thread's allocations from construction until destruction (or Stop).
/// Scopes do not nest: the innermost one counts. Main thread.
class AllocationCount {
 public:
  AllocationCount() { detail::allocationCounter = &count_; }
  ~AllocationCount() { Stop(); }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  void Stop() {
    if (detail::allocationCounter == &count_) detail::allocationCounter = nullptr;
  }
  /// Allocations so far.
  long count() const { return count_; }

 private:
  long count_ = 0;
};

}  // namespace tf::testing

void* operator new(std::size_t size) { return tf::testing::detail::CountedAllocate(size, 0); }
void* operator new[](std::size_t size) { return tf::testing::detail::CountedAllocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
  return tf::testing::detail::CountedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return tf::testing::detail::CountedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return tf::testing::detail::CountedAllocate(size, 0);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return tf::testing::detail::CountedAllocate(size, 0);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
