#include "platform/engine/game_object.h"

#include <cassert>

#include "platform/engine/camera.h"
#include "platform/engine/debug.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/tags.h"
#include "platform/engine/type_registry.h"

namespace tf {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Newest first, so a component may still reach the ones it was added after.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) {
  GameObject* object = SceneManager::GetActiveScene().Create(std::move(name));
  return object;
}

void GameObject::SetTag(std::string_view tag) {
  if (!Tags::IsDefined(tag)) {
    Debug::LogError("Tag: " + std::string(tag) + " is not defined.");
    return;
  }
  tag_ = std::string(tag);
  Camera::ForgetMain();
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Lifecycle::Refresh(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, const BehaviourHooks* hooks) {
  Component& c = *component;
  c.gameObject_ = this;
  // Every behaviour type has hooks and no other component has: the type's traits are known here
  // once, so later questions about the part cost a bit test instead of a dynamic_cast.
  assert((hooks != nullptr) == (dynamic_cast<Behaviour*>(&c) != nullptr) &&
         "attach a behaviour with BehaviourHooksFor<its exact type>()");
  if (hooks) {
    c.callbacks_ = hooks->callbacks;
    static_cast<Behaviour&>(c).hooks_ = hooks;
  }
  components_.push_back(std::move(component));
  HierarchyEdits::Note();
  Lifecycle::OnAttached(c);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* info = TypeRegistry::Find(typeName);
  if (!info || !info->createComponent) {
    Debug::LogError("AddComponent: unknown component type \"" + std::string(typeName) + "\" on " + name_);
    return nullptr;
  }
  auto component = info->createComponent();
  Component* raw = component.get();
  Attach(std::move(component), info->behaviourHooks);
  return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  const TypeInfo* info = TypeRegistry::Find(typeName);
  if (!info || !info->isInstance) return nullptr;
  for (const auto& c : components_)
    if (!c->destroyQueued_ && info->isInstance(*c)) return c.get();
  return nullptr;
}

namespace {
// Active objects of the loaded scenes, the persistent one first, until `visit` returns true.
// No list is built: some finds (the main camera) run every frame.
template <class Visit>
GameObject* VisitActive(Visit&& visit) {
  for (Scene* scene : SceneManager::LoadedScenePair())
    if (scene)
      for (const auto& object : scene->objects())
        if (object->activeInHierarchy() && visit(*object)) return object.get();
  return nullptr;
}
}  // namespace

GameObject* GameObject::FindFirst(const std::function<bool(const GameObject&)>& match) { return VisitActive(match); }

GameObject* GameObject::Find(std::string_view name) {
  return VisitActive([&](const GameObject& o) { return o.name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  return VisitActive([&](const GameObject& o) { return o.CompareTag(tag); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  VisitActive([&](GameObject& o) {
    if (o.CompareTag(tag)) out.push_back(&o);
    return false;
  });
  return out;
}

}  // namespace tf
