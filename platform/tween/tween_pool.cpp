// The storage of tween records, kept by kind and reused once a tween has ended.

#include "platform/tween/tween_pool.h"

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace tf::detail {
namespace {

struct Slot {
  void* storage = nullptr;
  TweenState* state = nullptr;  // null while the storage is spare
  std::uint64_t serial = 0;
  std::uint32_t kind = 0;
};

std::vector<Slot> slots;
std::vector<std::vector<std::uint32_t>> sparesByKind;  // indices into `slots`
std::uint32_t kindCount = 0;
// Never reset, not even by Clear, so that a handle kept across an engine restart cannot name a
// tween made after it.
std::uint64_t lastSerial = 0;

}  // namespace

std::uint32_t TweenPool::NewKind() { return kindCount++; }

std::uint32_t TweenPool::Take(std::uint32_t kind, std::size_t size) {
  if (kind >= sparesByKind.size()) sparesByKind.resize(kind + 1);
  std::vector<std::uint32_t>& spares = sparesByKind[kind];
  if (!spares.empty()) {
    const std::uint32_t slot = spares.back();
    spares.pop_back();
    return slot;
  }
  // Room for the slot among the spares now, so that giving it back later cannot fail.
  spares.reserve(spares.size() + 1);
  slots.push_back({::operator new(size), nullptr, 0, kind});
  return static_cast<std::uint32_t>(slots.size() - 1);
}

void* TweenPool::Storage(std::uint32_t slot) { return slots[slot].storage; }

void TweenPool::Bind(std::uint32_t slot, TweenState* state) {
  state->slot = slot;
  state->serial = ++lastSerial;
  slots[slot].state = state;
  slots[slot].serial = state->serial;
}

void TweenPool::Give(std::uint32_t slot) {
  slots[slot].state = nullptr;
  sparesByKind[slots[slot].kind].push_back(slot);
}

void TweenPool::Free(TweenState* state) {
  const std::uint32_t slot = state->slot;
  assert(slot < slots.size() && slots[slot].state == state && "freed a tween record the pool did not make");
  // Forgotten before the destructor runs: the captures it destroys may run code that asks about
  // tweens.
  slots[slot].state = nullptr;
  state->~TweenState();
  Give(slot);
}

TweenState* TweenPool::Find(std::uint32_t slot, std::uint64_t serial) {
  if (slot >= slots.size() || slots[slot].serial != serial) return nullptr;
  return slots[slot].state;
}

void TweenPool::Clear() {
  // By index: a destructor's captures may start a tween, which may add a slot.
  for (size_t i = 0; i < slots.size(); ++i)
    if (TweenState* state = std::exchange(slots[i].state, nullptr)) state->~TweenState();
  for (Slot& s : slots) ::operator delete(s.storage);
  slots.clear();
  sparesByKind.clear();
}

}  // namespace tf::detail
