#pragma once
// HierarchyEdits: a count of the edits that can change what a lookup by path or by component
// type finds below an object: reparenting, sibling order, renames, components added or queued
// for destruction, and objects destroyed. A cache of such lookups (an animation clip bound to
// the objects it animates) keeps the count it was made at and holds while the count has not
// moved, so it never uses a pointer to an object the edit removed.

#include <cstdint>

namespace tf {

class HierarchyEdits {
 public:
  /// The current count; it only grows. Main thread, like the hierarchy itself.
  static std::uint64_t count() { return count_; }
  /// Called by each of the edits listed above, after it is done.
  static void Note() { ++count_; }

 private:
  static inline std::uint64_t count_ = 0;
};

}  // namespace tf
