#include "platform/engine/lifecycle.h"

#include <algorithm>
#include <array>

#include "platform/engine/camera.h"
#include "platform/engine/debug.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/sequence.h"
#include "platform/engine/time.h"

namespace tf {
namespace {

// Runs one lifecycle hook; an exception ends only that hook, as a script error would.
template <class Call>
void Guarded(Call&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  }
}

// The parts or children of an object as they were when a walk over them began: hooks may add,
// remove or destroy them meanwhile. An object has a few, which stay on the stack, so switching
// an object on or off in play takes no memory.
template <class T>
class Snapshot {
 public:
  void Add(T* item) {
    if (size_ < Inline)
      inline_[size_] = item;
    else
      spilled_.emplace_back(item);
    ++size_;
  }
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (size_t i = 0; i < size_; ++i)
      if (T* item = (i < Inline ? inline_[i] : spilled_[i - Inline]).get()) visit(*item);
  }

 private:
  static constexpr size_t Inline = 8;
  std::array<Ref<T>, Inline> inline_;
  std::vector<Ref<T>> spilled_;
  size_t size_ = 0;
};

Snapshot<GameObject> ChildrenOf(GameObject& object) {
  Snapshot<GameObject> children;
  Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) children.Add(&t.GetChild(i)->gameObject());
  return children;
}

Snapshot<Component> ComponentsOf(GameObject& object) {
  Snapshot<Component> list;
  for (const auto& c : object.components()) list.Add(c.get());
  return list;
}

void StopSequencesOf(GameObject& object) {
  for (const auto& c : object.components())
    if (c->IsBehaviour()) static_cast<Behaviour&>(*c).StopAllSequences();
}

}  // namespace

void Lifecycle::OnAttached(Component& component) {
  if (component.IsBehaviour()) Register(static_cast<Behaviour&>(component));
  if (building_ || !component.gameObject().activeInHierarchy()) return;
  component.awoken_ = true;
  Guarded([&] { component.Awake(); });
  if (component.IsEnabledSelf() && component.gameObject().activeInHierarchy()) Enable(component);
}

void Lifecycle::Enable(Component& component) {
  if (component.enabledInWorld_) return;
  component.enabledInWorld_ = true;
  if (component.IsBehaviour()) {
    auto& b = static_cast<Behaviour&>(component);
    if (!b.started_) pendingStart_.push_back(&b);
    UpdateRuns(b);
  }
  Guarded([&] { component.OnEnable(); });
}

void Lifecycle::Disable(Component& component) {
  if (!component.enabledInWorld_) return;
  component.enabledInWorld_ = false;
  if (component.IsBehaviour()) UpdateRuns(static_cast<Behaviour&>(component));
  Guarded([&] { component.OnDisable(); });
}

void Lifecycle::Refresh(GameObject& object) {
  Transform* parent = object.transform().parent();
  bool active = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  bool changed = active != object.activeInHierarchy_;
  object.activeInHierarchy_ = active;
  if (changed) Camera::ForgetMain();
  if (!building_) {
    // Walks a snapshot: hooks may add, remove or destroy components and children.
    ComponentsOf(object).ForEach([&](Component& c) {
      if (c.destroyQueued_) return;
      if (object.activeInHierarchy_) {
        if (!c.awoken_) {
          c.awoken_ = true;
          Guarded([&] { c.Awake(); });
        }
        if (c.IsEnabledSelf() && object.activeInHierarchy_) Enable(c);
      } else {
        Disable(c);
      }
    });
    if (changed && !active) StopSequencesOf(object);
  }
  ChildrenOf(object).ForEach([](GameObject& child) { Refresh(child); });
}

void Lifecycle::SetRuns(BehaviourList& list, std::int32_t slot, bool runs) {
  std::uint64_t& word = list.runs[static_cast<size_t>(slot) / 64];
  const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
  if (((word & bit) != 0) == runs) return;
  word ^= bit;
  runs ? ++list.running : --list.running;
}

void Lifecycle::Register(Behaviour& behaviour) {
  const BehaviourHooks& hooks = *behaviour.hooks_;
  using Hook = void (*)(Behaviour&);
  const Hook hookOf[kListCount] = {nullptr, hooks.fixedUpdate, hooks.update, hooks.lateUpdate, nullptr};
  const bool wanted[kListCount] = {true, hooks.fixedUpdate != nullptr, hooks.update != nullptr,
                                   hooks.lateUpdate != nullptr, (hooks.overridden & kOnGuiHook) != 0};
  for (int l = 0; l < kListCount; ++l) {
    if (!wanted[l]) continue;
    BehaviourList& list = lists_[l];
    const auto slot = static_cast<std::int32_t>(list.entries.size());
    behaviour.slots_[l] = slot;
    list.entries.push_back({&behaviour, hookOf[l]});
    if (list.runs.size() * 64 < list.entries.size()) list.runs.push_back(0);
    SetRuns(list, slot, behaviour.started_ && behaviour.enabledInWorld_);
  }
}

void Lifecycle::UpdateRuns(Behaviour& behaviour) {
  const bool runs = behaviour.started_ && behaviour.enabledInWorld_;
  for (int l = 0; l < kListCount; ++l)
    if (behaviour.slots_[l] >= 0) SetRuns(lists_[l], behaviour.slots_[l], runs);
}

void Lifecycle::Unregister(Behaviour& behaviour) {
  for (int l = 0; l < kListCount; ++l) {
    if (behaviour.slots_[l] < 0) continue;
    lists_[l].entries[behaviour.slots_[l]].behaviour = nullptr;
    SetRuns(lists_[l], behaviour.slots_[l], false);
    behaviour.slots_[l] = -1;
    ++lists_[l].holes;
    flushAt_ = -std::numeric_limits<double>::infinity();
  }
  // A Start may destroy at once a behaviour that waits later in the same batch.
  std::replace(pendingStart_.begin(), pendingStart_.end(), &behaviour, static_cast<Behaviour*>(nullptr));
  std::replace(startBatch_.begin(), startBatch_.end(), &behaviour, static_cast<Behaviour*>(nullptr));
}

void Lifecycle::Compact() {
  if (iterating_ > 0) return;
  for (int l = 0; l < kListCount; ++l) {
    BehaviourList& list = lists_[l];
    if (list.holes == 0) continue;
    // In place: an entry moves only down, onto a place already read. The set of behaviours that
    // run is the same afterwards, and so is their count.
    const size_t running = list.running;
    std::int32_t out = 0;
    for (size_t i = 0; i < list.entries.size(); ++i) {
      Behaviour* b = list.entries[i].behaviour;
      if (!b) continue;
      const bool runs = (list.runs[i / 64] >> (i % 64)) & 1;
      b->slots_[l] = out;
      list.entries[out] = list.entries[i];
      SetRuns(list, out++, runs);
    }
    list.entries.resize(static_cast<size_t>(out));
    list.runs.resize((list.entries.size() + 63) / 64);
    if (out % 64 != 0) list.runs.back() &= (std::uint64_t{1} << (out % 64)) - 1;
    list.holes = 0;
    list.running = running;
  }
}

void Lifecycle::StartBatch() {
  // Behaviours enabled by a Start wait for the next frame, like those enabled in Update. The
  // two lists trade their storage, so a frame that starts something takes no memory.
  startBatch_.swap(pendingStart_);
  ++iterating_;
  for (size_t i = 0; i < startBatch_.size(); ++i) {
    Behaviour* b = startBatch_[i];
    if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    UpdateRuns(*b);
    Guarded([&] { b->Start(); });
  }
  startBatch_.clear();
  --iterating_;
}

namespace {
// The entry's hook is its type's own overrider: one indirect call, no virtual lookup.
void CallHook(const BehaviourList::Entry& e) {
  Guarded([&] { e.hook(*e.behaviour); });
}
}  // namespace

void Lifecycle::FixedUpdateAll() {
  ++iterating_;
  ForEachActiveIn(lists_[kFixed], CallHook);
  --iterating_;
}

void Lifecycle::UpdateAll() {
  ++iterating_;
  ForEachActiveIn(lists_[kUpdate], CallHook);
  --iterating_;
}

void Lifecycle::LateUpdateAll() {
  ++iterating_;
  ForEachActiveIn(lists_[kLate], CallHook);
  --iterating_;
}

void Lifecycle::QueueDestroy(GameObject& object, double atGameTime) {
  if (object.destroyQueued_) return;
  flushAt_ = std::min(flushAt_, atGameTime);
  // Asked again, the object keeps its one place and goes at the earlier time.
  if (object.destroyScheduled_) {
    for (QueuedDestroy& q : destroyQueue_)
      if (q.object.get() == &object) {
        q.atGameTime = std::min(q.atGameTime, atGameTime);
        return;
      }
  }
  object.destroyScheduled_ = true;
  destroyQueue_.push_back({Ref<GameObject>(&object), atGameTime});
}

void Lifecycle::QueueDestroy(Component& component) {
  if (component.destroyQueued_) return;
  if (&component == &component.gameObject().transform()) {
    Debug::LogError("Destroy: a Transform cannot be destroyed; destroy its GameObject instead (" +
                    component.name() + ")");
    return;
  }
  component.destroyQueued_ = true;
  HierarchyEdits::Note();
  Camera::ForgetMain();
  componentDestroyQueue_.emplace_back(&component);
  flushAt_ = -std::numeric_limits<double>::infinity();
}

void Lifecycle::FlushDue() {
  // Components first: their objects may be queued too and would take them along anyway. The
  // batch and the queue trade storage; a nested flush finds the batch's storage taken and empty.
  std::vector<Ref<Component>> components = std::move(componentDestroyBatch_);
  components.clear();
  components.swap(componentDestroyQueue_);
  for (const Ref<Component>& ref : components) {
    Component* c = ref.get();
    if (!c) continue;
    GameObject& owner = c->gameObject();
    Disable(*c);
    if (c->awoken_) Guarded([&] { c->OnDestroy(); });
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
  }
  components.clear();
  componentDestroyBatch_ = std::move(components);

  double now = Time::time();
  auto waiting = [&](const QueuedDestroy& q) { return q.object && q.atGameTime > now; };
  if (!std::all_of(destroyQueue_.begin(), destroyQueue_.end(), waiting)) {
    // Split by hand, keeping the order of both parts: std::stable_partition takes a buffer.
    std::vector<QueuedDestroy> due = std::move(dueBatch_);
    due.clear();
    size_t kept = 0;
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
      if (!waiting(destroyQueue_[i]))
        due.push_back(std::move(destroyQueue_[i]));
      else if (kept++ != i)
        destroyQueue_[kept - 1] = std::move(destroyQueue_[i]);
    }
    destroyQueue_.erase(destroyQueue_.begin() + static_cast<std::ptrdiff_t>(kept), destroyQueue_.end());
    for (const QueuedDestroy& q : due)
      if (GameObject* object = q.object.get()) DestroyNow(*object, true);
    due.clear();
    dueBatch_ = std::move(due);
  }
  Compact();
  // Objects destroyed with a delay wait here for many frames; until the first falls due (or
  // something else is queued), frames pass this by with one comparison.
  flushAt_ = componentDestroyQueue_.empty() ? std::numeric_limits<double>::infinity()
                                            : -std::numeric_limits<double>::infinity();
  for (const QueuedDestroy& q : destroyQueue_) flushAt_ = std::min(flushAt_, q.atGameTime);
  for (const BehaviourList& list : lists_)
    if (list.holes > 0) flushAt_ = -std::numeric_limits<double>::infinity();
}

namespace {
void CollectPreorder(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  Transform& t = root.transform();
  for (int i = 0; i < t.childCount(); ++i) CollectPreorder(t.GetChild(i)->gameObject(), out);
}
}  // namespace

void Lifecycle::DestroyNow(GameObject& root, bool callbacks) {
  if (root.destroyQueued_) return;
  std::vector<GameObject*> subtree;
  CollectPreorder(root, subtree);
  for (GameObject* o : subtree) o->destroyQueued_ = true;

  if (callbacks) {
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    for (const Ref<GameObject>& ref : refs) {
      GameObject* o = ref.get();
      if (!o) continue;
      StopSequencesOf(*o);
      o->activeInHierarchy_ = false;
      ComponentsOf(*o).ForEach([](Component& c) { Disable(c); });
    }
    for (const Ref<GameObject>& ref : refs) {
      GameObject* o = ref.get();
      if (!o) continue;
      ComponentsOf(*o).ForEach([](Component& c) {
        if (c.awoken_) Guarded([&] { c.OnDestroy(); });
      });
    }
    // Hooks may have reparented parts of the subtree; take what is still below the root.
    subtree.clear();
    CollectPreorder(root, subtree);
  }

  if (Transform* parent = root.transform().parent()) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform()), siblings.end());
    root.transform().parent_ = nullptr;
  }
  // Children before parents, so nothing points at a freed parent.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* o = *it;
    o->transform().children_.clear();
    o->transform().parent_ = nullptr;
    std::unique_ptr<GameObject> owned = o->scene().Release(*o);
    owned.reset();
  }
  HierarchyEdits::Note();
}

void Lifecycle::DestroyImmediate(GameObject& object) { DestroyNow(object, false); }

void Lifecycle::DestroyAll(Scene& scene) {
  for (GameObject* root : scene.GetRootGameObjects()) DestroyNow(*root, true);
  // Objects created by OnDestroy hooks of the dying scene go too.
  while (!scene.objects().empty()) DestroyNow(*scene.GetRootGameObjects().front(), true);
  Compact();
}

void Lifecycle::Reset() {
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  componentDestroyBatch_.clear();
  dueBatch_.clear();
  pendingStart_.clear();
  startBatch_.clear();
  for (BehaviourList& list : lists_) list = BehaviourList{};
  flushAt_ = std::numeric_limits<double>::infinity();
  iterating_ = 0;
  building_ = 0;
  Camera::ForgetMain();
}

size_t Lifecycle::BehaviourCount() { return lists_[kAll].entries.size() - lists_[kAll].holes; }

void Destroy(GameObject* object, float delaySeconds) {
  if (object) Lifecycle::QueueDestroy(*object, Time::time() + delaySeconds);
}

void Destroy(Component* component) {
  if (component) Lifecycle::QueueDestroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject& root = object->transform().root()->gameObject();
  SceneManager::PersistentScene().TakeSubtree(root);
}

}  // namespace tf
