#pragma once
// TickList: the live instances of one kind of component that a module walks every frame. An
// instance removes itself when it is destroyed; one destroyed during the walk (by a clip event,
// a scene load) leaves an empty slot that the walk passes over, and those added during the walk
// wait for the next frame. Main thread.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tf {

template <class T>
class TickList {
 public:
  void Add(T* item) { items_.push_back(item); }
  /// Takes `item` out; during a walk its slot is emptied instead, and freed once the walk ends.
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    if (walking_ > 0) {
      *it = nullptr;
      holes_ = true;
    } else {
      items_.erase(it);
    }
  }
  bool empty() const { return items_.empty(); }

  /// Calls `visit(item, stillListed)` for each item listed when the walk starts, in the order
  /// added. `stillListed()` tells the visit whether its item survived what it has run so far.
  template <class Visit>
  void ForEach(Visit&& visit) {
    ++walking_;
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count; ++i) {
      T* item = items_[i];
      if (!item) continue;
      visit(*item, [this, i, item] { return items_[i] == item; });
    }
    if (--walking_ == 0 && holes_) {
      items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
      holes_ = false;
    }
  }

 private:
  std::vector<T*> items_;
  int walking_ = 0;
  bool holes_ = false;
};

}  // namespace tf
