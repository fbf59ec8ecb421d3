#include "platform/engine/lifecycle.h"

#include <algorithm>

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

std::vector<Ref<GameObject>> ChildrenOf(GameObject& object) {
  std::vector<Ref<GameObject>> children;
  Transform& t = object.transform();
  children.reserve(t.childCount());
  for (int i = 0; i < t.childCount(); ++i) children.emplace_back(&t.GetChild(i)->gameObject());
  return children;
}

std::vector<Ref<Component>> ComponentsOf(GameObject& object) {
  std::vector<Ref<Component>> list;
  list.reserve(object.components().size());
  for (const auto& c : object.components()) list.emplace_back(c.get());
  return list;
}

void StopSequencesOf(GameObject& object) {
  for (const auto& c : object.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->StopAllSequences();
}

}  // namespace

void Lifecycle::OnAttached(Component& component) {
  if (auto* b = dynamic_cast<Behaviour*>(&component)) Register(*b);
  if (building_ || !component.gameObject().activeInHierarchy()) return;
  component.awoken_ = true;
  Guarded([&] { component.Awake(); });
  if (component.IsEnabledSelf() && component.gameObject().activeInHierarchy()) Enable(component);
}

void Lifecycle::Enable(Component& component) {
  if (component.enabledInWorld_) return;
  component.enabledInWorld_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&component); b && !b->started_) pendingStart_.push_back(b);
  Guarded([&] { component.OnEnable(); });
}

void Lifecycle::Disable(Component& component) {
  if (!component.enabledInWorld_) return;
  component.enabledInWorld_ = false;
  Guarded([&] { component.OnDisable(); });
}

void Lifecycle::Refresh(GameObject& object) {
  Transform* parent = object.transform().parent();
  bool active = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  bool changed = active != object.activeInHierarchy_;
  object.activeInHierarchy_ = active;
  if (!building_) {
    // Walks a snapshot: hooks may add, remove or destroy components and children.
    for (const Ref<Component>& ref : ComponentsOf(object)) {
      Component* c = ref.get();
      if (!c || c->destroyQueued_) continue;
      if (object.activeInHierarchy_) {
        if (!c->awoken_) {
          c->awoken_ = true;
          Guarded([&] { c->Awake(); });
        }
        if (c->IsEnabledSelf() && object.activeInHierarchy_) Enable(*c);
      } else {
        Disable(*c);
      }
    }
    if (changed && !active) StopSequencesOf(object);
  }
  for (const Ref<GameObject>& child : ChildrenOf(object))
    if (child) Refresh(*child);
}

void Lifecycle::Register(Behaviour& behaviour) {
  const bool wanted[kListCount] = {true, (behaviour.updateHooks_ & kFixedUpdateHook) != 0,
                                   (behaviour.updateHooks_ & kUpdateHook) != 0,
                                   (behaviour.updateHooks_ & kLateUpdateHook) != 0,
                                   (behaviour.updateHooks_ & kOnGuiHook) != 0};
  for (int l = 0; l < kListCount; ++l) {
    if (!wanted[l]) continue;
    behaviour.slots_[l] = static_cast<std::int32_t>(lists_[l].items.size());
    lists_[l].items.push_back(&behaviour);
  }
}

void Lifecycle::Unregister(Behaviour& behaviour) {
  for (int l = 0; l < kListCount; ++l) {
    if (behaviour.slots_[l] < 0) continue;
    lists_[l].items[behaviour.slots_[l]] = nullptr;
    behaviour.slots_[l] = -1;
    ++lists_[l].holes;
  }
  std::replace(pendingStart_.begin(), pendingStart_.end(), &behaviour, static_cast<Behaviour*>(nullptr));
}

void Lifecycle::Compact() {
  if (iterating_ > 0) return;
  for (int l = 0; l < kListCount; ++l) {
    BehaviourList& list = lists_[l];
    if (list.holes == 0) continue;
    size_t out = 0;
    for (Behaviour* b : list.items) {
      if (!b) continue;
      b->slots_[l] = static_cast<std::int32_t>(out);
      list.items[out++] = b;
    }
    list.items.resize(out);
    list.holes = 0;
  }
}

void Lifecycle::StartPending() {
  // Behaviours enabled by a Start wait for the next frame, like those enabled in Update.
  std::vector<Behaviour*> batch;
  batch.swap(pendingStart_);
  ++iterating_;
  for (size_t i = 0; i < batch.size(); ++i) {
    Behaviour* b = batch[i];
    if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    Guarded([&] { b->Start(); });
  }
  --iterating_;
}

void Lifecycle::FixedUpdateAll() {
  ++iterating_;
  ForEachActiveIn(lists_[kFixed], [](Behaviour& b) { Guarded([&] { b.FixedUpdate(); }); });
  --iterating_;
}

void Lifecycle::UpdateAll() {
  ++iterating_;
  ForEachActiveIn(lists_[kUpdate], [](Behaviour& b) { Guarded([&] { b.Update(); }); });
  --iterating_;
}

void Lifecycle::LateUpdateAll() {
  ++iterating_;
  ForEachActiveIn(lists_[kLate], [](Behaviour& b) { Guarded([&] { b.LateUpdate(); }); });
  --iterating_;
}

void Lifecycle::QueueDestroy(GameObject& object, double atGameTime) {
  if (object.destroyQueued_) return;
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
  componentDestroyQueue_.emplace_back(&component);
}

void Lifecycle::FlushDestroyQueue() {
  // Components first: their objects may be queued too and would take them along anyway.
  std::vector<Ref<Component>> components;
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

  double now = Time::time();
  auto waiting = [&](const QueuedDestroy& q) { return q.object && q.atGameTime > now; };
  // Objects destroyed with a delay wait here for many frames; those frames cost one pass.
  if (std::all_of(destroyQueue_.begin(), destroyQueue_.end(), waiting)) {
    Compact();
    return;
  }
  std::vector<QueuedDestroy> due;
  auto split = std::stable_partition(destroyQueue_.begin(), destroyQueue_.end(), waiting);
  due.assign(split, destroyQueue_.end());
  destroyQueue_.erase(split, destroyQueue_.end());
  for (const QueuedDestroy& q : due)
    if (GameObject* object = q.object.get()) DestroyNow(*object, true);
  Compact();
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
      for (const Ref<Component>& c : ComponentsOf(*o))
        if (c) Disable(*c);
    }
    for (const Ref<GameObject>& ref : refs) {
      GameObject* o = ref.get();
      if (!o) continue;
      for (const Ref<Component>& c : ComponentsOf(*o))
        if (c && c->awoken_) Guarded([&] { c->OnDestroy(); });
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
  pendingStart_.clear();
  for (BehaviourList& list : lists_) list = BehaviourList{};
  iterating_ = 0;
  building_ = 0;
}

size_t Lifecycle::BehaviourCount() { return lists_[kAll].items.size() - lists_[kAll].holes; }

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
