/*
 * Owns a scene's objects in one list, where each object remembers its slot so that Release needs
 * no search. Releasing any but the last leaves a null hole, and CloseUpHoles later packs the list
 * without changing its order.
 */
#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"

namespace tf {

Scene::~Scene() {
  // Unlink the hierarchy first: objects are freed in any order here, without callbacks.
  for (auto& object : objects_) {
    if (!object) continue;
    object->transform().parent_ = nullptr;
    object->transform().children_.clear();
  }
  while (!objects_.empty()) objects_.pop_back();
  HierarchyEdits::Note();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  // Reads the list directly, so holes must be skipped.
  for (const auto& object : objects_)
    if (object && !object->transform().parent()) roots.push_back(object.get());
  return roots;
}

GameObject* Scene::Create(std::string name) {
  Append(std::unique_ptr<GameObject>(new GameObject(std::move(name), *this)));
  return objects_.back().get();
}

void Scene::Append(std::unique_ptr<GameObject> object) {
  object->sceneSlot_ = objects_.size();
  objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
  const size_t slot = object.sceneSlot_;
  if (object.scene_ != this || slot >= objects_.size() || objects_[slot].get() != &object) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
  if (slot + 1 == objects_.size())
    objects_.pop_back();
  else
    ++holes_;
  // With 5 places, the third hole closes the list up (6 > 5); the second does not.
  if (holes_ * 2 > objects_.size()) CloseUpHoles();
  Camera::ForgetMain();  // the scenes' order of objects decides between main cameras
  return owned;
}

void Scene::CloseUpHoles() const {
  size_t out = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]) continue;
    // The slot must follow the move, or Release would no longer recognise the object.
    objects_[i]->sceneSlot_ = out;
    if (i != out) objects_[out] = std::move(objects_[i]);
    ++out;
  }
  objects_.resize(out);
  holes_ = 0;
}

void Scene::TakeSubtree(GameObject& root) {
  // Also leaves everything below root where it is.
  if (root.scene_ == this) return;
  std::unique_ptr<GameObject> owned = root.scene_->Release(root);
  // Changed only after Release, which returns null for an object whose scene_ is not its own
  // scene.
  owned->scene_ = this;
  Append(std::move(owned));
  Transform& t = root.transform();
  for (int i = 0; i < t.childCount(); ++i) TakeSubtree(t.GetChild(i)->gameObject());
}

}  // namespace tf
