#pragma once
// GameObject: a named, tagged node of a scene with a Transform and a list of components.
// Objects are owned by their scene; code holds them through raw pointers within a frame and
// through Ref<GameObject> across frames.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/hierarchy_edits.h"
#include "platform/engine/object.h"

namespace tf {

class Scene;

namespace detail {
/// `component` as a T, or nullptr. A final T is one exact type, which its type identity tells
/// without dynamic_cast's search of the class hierarchy (lookups of RectTransform or
/// Rigidbody2D run every frame).
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
    return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
  else
    return dynamic_cast<T*>(component);
}
}  // namespace detail

class GameObject final : public Object {
 public:
  /// Creates an empty, active object at the origin in the active scene (like `new GameObject`).
  static GameObject* Create(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    HierarchyEdits::Note();
  }
  const std::string& tag() const { return tag_; }
  /// Sets the tag; a tag missing from the project's tag list logs an error and is not set.
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates the object; OnEnable/OnDisable cascade through its children.
  void SetActive(bool value);

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }
  bool IsDestroyQueued() const { return destroyQueued_; }

  /// Adds a component; its Awake and OnEnable run at once when the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), BehaviourHooksFor<T>());
    return raw;
  }
  /// Adds a component by its registered type name; nullptr and an error line when unknown.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyQueued_)
        if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    return out;
  }
  /// First component of type T on this object or below it, depth first; inactive objects are
  /// skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// First component of type T on this object or one of its parents.
  template <class T>
  T* GetComponentInParent() const;
  /// The component whose registered type (or a registered base type) is `typeName`.
  Component* GetComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// First active object of the loaded scenes (the persistent one first) for which `match`
  /// holds, or nullptr. Builds no list, so it suits a search made every frame. Main thread.
  static GameObject* FindFirst(const std::function<bool(const GameObject&)>& match);
  /// First active object with this name in any loaded scene, or nullptr.
  static GameObject* Find(std::string_view name);
  /// First active object with this tag in any loaded scene, or nullptr.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Lifecycle;
  friend class Scene;
  friend class Transform;
  GameObject(std::string name, Scene& scene);
  void Attach(std::unique_ptr<Component> component, const BehaviourHooks* hooks);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  bool destroyScheduled_ = false;  // has a place in the destroy queue, waiting for its time
  Scene* scene_;
  size_t sceneSlot_ = 0;  // its place in its scene's list of objects
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tf

#include "platform/engine/transform.h"

namespace tf {

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->destroyQueued_) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (int i = 0; i < transform_->childCount(); ++i) {
    transform_->GetChild(i)->gameObject().CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  return nullptr;
}

}  // namespace tf
