#pragma once
// Storage for the frames of timed sequences. Sequences start and end all through play (a
// button's pulse, a level's scripted steps), and each coroutine frame would otherwise be a trip
// to the heap: a frame that ends goes onto a free list of its size class, and the next start of
// that size takes it back. The lists belong to the thread that frees the frame; a thread's lists
// go back to the heap when the thread ends.

#include <cstddef>

namespace tf::detail {

/// Room for a coroutine frame of `size` bytes.
void* AllocateSequenceFrame(std::size_t size);
/// Gives back a frame from AllocateSequenceFrame; `size` is the size it was allocated with.
void FreeSequenceFrame(void* frame, std::size_t size) noexcept;

}  // namespace tf::detail
