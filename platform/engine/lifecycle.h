#pragma once
// Engine-internal bookkeeping of the object lifecycle: the behaviour update list, the pending
// Start list, activation cascades and the end-of-frame destruction queue. Game code uses the
// GameObject and Behaviour API instead.

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace tf {

struct BehaviourList {
  struct Entry {
    Behaviour* behaviour;      // nullptr where a behaviour was removed
    void (*hook)(Behaviour&);  // the list's hook for the behaviour's type; null in lists that call none
  };
  std::vector<Entry> entries;
  // Bit i % 64 of word i / 64: whether entry i's hook runs now (started, enabled, on an active
  // object). A visit goes from one set bit to the next, so behaviours that sit idle (on hidden
  // screens) cost a share of a word, and one that runs costs the bit, the entry and the call.
  std::vector<std::uint64_t> runs;
  size_t holes = 0;
  size_t running = 0;  // set bits in `runs`
};

class Lifecycle {
 public:
  /// Brings every object below `root` in line with its activeSelf flags: Awake and OnEnable
  /// for what became active, OnDisable for what stopped (sequences of deactivated objects end).
  static void Refresh(GameObject& root);
  /// Suppresses callbacks while content is being built; Refresh afterwards catches up.
  static void BeginBuild() { ++building_; }
  static void EndBuild() { --building_; }
  static bool IsBuilding() { return building_ > 0; }

  static void QueueDestroy(GameObject& object, double atGameTime);
  static void QueueDestroy(Component& component);
  /// Destroys at once, without OnDisable/OnDestroy for parts never awoken (content rollback).
  static void DestroyImmediate(GameObject& object);
  /// Destroys the queued objects whose time has come; a frame with nothing due costs one test.
  static void FlushDestroyQueue() {
    if (Time::time() >= flushAt_) FlushDue();
  }
  /// Destroys every object of the scene (used by scene unload).
  static void DestroyAll(Scene& scene);

  /// Runs Start of the behaviours enabled since the last call; one test when there are none.
  static void StartPending() {
    if (!pendingStart_.empty()) StartBatch();
  }
  static void UpdateAll();
  static void FixedUpdateAll();
  static void LateUpdateAll();
  /// Calls `visit` for every started, enabled behaviour on an active object.
  template <class Visit>
  static void ForEachActive(Visit&& visit) {
    ForEachActiveIn(lists_[kAll], [&](const BehaviourList::Entry& e) { visit(*e.behaviour); });
  }
  /// As ForEachActive, for the behaviours whose type overrides OnGUI.
  template <class Visit>
  static void ForEachActiveWithOnGUI(Visit&& visit) {
    ForEachActiveIn(lists_[kGui], [&](const BehaviourList::Entry& e) { visit(*e.behaviour); });
  }
  /// Whether any started, enabled behaviour on an active object overrides OnGUI; one load.
  static bool AnyActiveWithOnGUI() { return lists_[kGui].running > 0; }

  static void Reset();
  static size_t BehaviourCount();

 private:
  friend class Behaviour;
  friend class GameObject;
  static void OnAttached(Component& component);
  static void Enable(Component& component);
  static void Disable(Component& component);
  static void Register(Behaviour& behaviour);
  static void Unregister(Behaviour& behaviour);
  static void DestroyNow(GameObject& object, bool callbacks);
  static void StartBatch();
  static void FlushDue();
  static void Compact();
  static void SetRuns(BehaviourList& list, std::int32_t slot, bool runs);
  /// Copies the behaviour's started-and-enabled state into its entries of the lists.
  static void UpdateRuns(Behaviour& behaviour);

  // Every behaviour, and those that override each per-step hook, in creation order.
  enum ListIndex { kAll, kFixed, kUpdate, kLate, kGui, kListCount };
  template <class Visit>
  static void ForEachActiveIn(const BehaviourList& list, Visit&& visit) {
    // Indexing, not iterators: hooks may add behaviours, which land at the end, and may change
    // whether a later one runs, which the word of bits, read again after each call, shows at
    // once. The entry holds what the call needs, so the walk itself reads nothing of the
    // behaviour, which lies apart in memory among its object's other parts.
    for (size_t w = 0; w < list.runs.size(); ++w) {
      for (std::uint64_t due = list.runs[w]; due != 0;) {
        const unsigned bit = static_cast<unsigned>(std::countr_zero(due));
        visit(list.entries[w * 64 + bit]);
        due = list.runs[w] & (~std::uint64_t{1} << bit);
      }
    }
  }

  static inline int building_ = 0;
  static inline BehaviourList lists_[kListCount];
  static inline std::vector<Behaviour*> pendingStart_;
  static inline std::vector<Behaviour*> startBatch_;  // the batch StartPending is running
  static inline int iterating_ = 0;
  struct QueuedDestroy {
    Ref<GameObject> object;
    double atGameTime;
  };
  static inline std::vector<QueuedDestroy> destroyQueue_;
  static inline std::vector<Ref<Component>> componentDestroyQueue_;
  // Storage FlushDue walks, kept between frames so that a frame that destroys takes no memory.
  static inline std::vector<Ref<Component>> componentDestroyBatch_;
  static inline std::vector<QueuedDestroy> dueBatch_;
  // The earliest game time at which the frame's end has something to do: a queued object falls
  // due, or minus infinity for a queued component or removed behaviours' places to close up.
  static inline double flushAt_ = std::numeric_limits<double>::infinity();
};

/// Queues `object` (and its children) for destruction at the end of the frame, or once
/// `delaySeconds` of game time have passed. A null object is ignored; one already queued keeps
/// one place in the queue, at the earlier of the two times.
void Destroy(GameObject* object, float delaySeconds = 0);
/// Queues a component for removal at the end of the frame. Transforms cannot be destroyed.
void Destroy(Component* component);
/// Moves a root object into the persistent scene so that it survives scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace tf
