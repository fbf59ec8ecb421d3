#include "platform/engine/sequence_frames.h"

#include <new>

#include <sanitizer/asan_interface.h>

namespace tf::detail {
namespace {

// Size classes of 64 bytes up to 1 KiB; larger frames are rare and go to the heap directly.
constexpr std::size_t Granule = 64;
constexpr std::size_t ClassCount = 16;
// A burst of sequences (a screen's worth of button pulses) is kept; beyond it frames go back.
constexpr int KeptPerClass = 256;

struct FreeFrame {
  FreeFrame* next;
};

// Trivially destructible, so that a frame freed while the thread is ending, after its lists
// went back to the heap, still reads `closed` and goes straight to the heap.
struct FrameLists {
  FreeFrame* head[ClassCount];
  int count[ClassCount];
  bool closed;
};
thread_local FrameLists lists{};

struct ReturnListsAtThreadEnd {
  bool armed = false;
  ~ReturnListsAtThreadEnd() {
    lists.closed = true;
    for (std::size_t c = 0; c < ClassCount; ++c) {
      while (FreeFrame* frame = lists.head[c]) {
        ASAN_UNPOISON_MEMORY_REGION(frame, (c + 1) * Granule);
        lists.head[c] = frame->next;
        ::operator delete(frame);
      }
      lists.count[c] = 0;
    }
  }
};
thread_local ReturnListsAtThreadEnd returnAtThreadEnd;

std::size_t ClassOf(std::size_t size) { return (size + Granule - 1) / Granule - 1; }

}  // namespace

void* AllocateSequenceFrame(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= ClassCount) return ::operator new(size);
  if (FreeFrame* frame = lists.head[c]) {
    ASAN_UNPOISON_MEMORY_REGION(frame, (c + 1) * Granule);
    lists.head[c] = frame->next;
    --lists.count[c];
    return frame;
  }
  return ::operator new((c + 1) * Granule);
}

void FreeSequenceFrame(void* memory, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= ClassCount || lists.closed || lists.count[c] >= KeptPerClass) {
    ::operator delete(memory);
    return;
  }
  returnAtThreadEnd.armed = true;  // makes sure this thread's lists are returned when it ends
  auto* frame = static_cast<FreeFrame*>(memory);
  frame->next = lists.head[c];
  lists.head[c] = frame;
  ++lists.count[c];
  // A frame on the list is not in use: touching it through a stale handle is a fault that the
  // address sanitizer should still see.
  ASAN_POISON_MEMORY_REGION(frame, (c + 1) * Granule);
}

}  // namespace tf::detail
