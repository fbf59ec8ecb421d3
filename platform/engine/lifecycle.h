#pragma once
// Engine-internal bookkeeping of the object lifecycle: the behaviour update list, the pending
// Start list, activation cascades and the end-of-frame destruction queue. Game code uses the
// GameObject and Behaviour API instead.

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace tf {

struct BehaviourList {
  std::vector<Behaviour*> items;  // nullptr where a behaviour was removed
  // Beside each entry, whether its hook runs now (started, enabled, on an active object): a
  // visit tests this dense byte and touches the behaviour only to call it.
  std::vector<std::uint8_t> runs;
  size_t holes = 0;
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
  /// Destroys the queued objects whose time has come.
  static void FlushDestroyQueue();
  /// Destroys every object of the scene (used by scene unload).
  static void DestroyAll(Scene& scene);

  static void StartPending();
  static void UpdateAll();
  static void FixedUpdateAll();
  static void LateUpdateAll();
  /// Calls `visit` for every started, enabled behaviour on an active object.
  template <class Visit>
  static void ForEachActive(Visit&& visit) {
    ForEachActiveIn(lists_[kAll], visit);
  }
  /// As ForEachActive, for the behaviours whose type overrides OnGUI.
  template <class Visit>
  static void ForEachActiveWithOnGUI(Visit&& visit) {
    ForEachActiveIn(lists_[kGui], visit);
  }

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
  static void Compact();
  /// Copies the behaviour's started-and-enabled state into its entries of the lists.
  static void UpdateRuns(Behaviour& behaviour);

  // Every behaviour, and those that override each per-step hook, in creation order.
  enum ListIndex { kAll, kFixed, kUpdate, kLate, kGui, kListCount };
  template <class Visit>
  static void ForEachActiveIn(const BehaviourList& list, Visit&& visit) {
    // Indexing, not iterators: hooks may add behaviours, which land at the end, and may change
    // whether a later one runs, which its byte in `runs` shows at once. Behaviours lie apart in
    // memory, among their objects' other parts: the one a few places ahead is fetched while
    // this one runs (a null or removed entry is fetched harmlessly).
    // Many listed behaviours sit idle on hidden screens: eight idle bytes in a row are passed
    // over in one test.
    constexpr size_t Ahead = 8;
    for (size_t i = 0; i < list.items.size();) {
      if (!list.runs[i]) {
        std::uint64_t eight = 1;
        if (i + 8 <= list.runs.size()) std::memcpy(&eight, &list.runs[i], 8);
        i += eight == 0 ? 8 : 1;
        continue;
      }
      if (i + Ahead < list.items.size()) __builtin_prefetch(list.items[i + Ahead]);
      visit(*list.items[i]);
      ++i;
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
};

/// Queues `object` (and its children) for destruction at the end of the frame, or once
/// `delaySeconds` of game time have passed. A null or already queued object is ignored.
void Destroy(GameObject* object, float delaySeconds = 0);
/// Queues a component for removal at the end of the frame. Transforms cannot be destroyed.
void Destroy(Component* component);
/// Moves a root object into the persistent scene so that it survives scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace tf
