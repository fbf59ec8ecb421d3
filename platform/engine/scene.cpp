#include "platform/engine/scene.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"

namespace tf {

Scene::~Scene() {
  // Unlink the hierarchy first: objects are freed in any order here, without callbacks.
  for (auto& object : objects_) {
    object->transform().parent_ = nullptr;
    object->transform().children_.clear();
  }
  while (!objects_.empty()) objects_.pop_back();
  HierarchyEdits::Note();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_)
    if (!object->transform().parent()) roots.push_back(object.get());
  return roots;
}

GameObject* Scene::Create(std::string name) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), *this)));
  return objects_.back().get();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  Camera::ForgetMain();  // the scenes' order of objects decides between main cameras
  return owned;
}

void Scene::TakeSubtree(GameObject& root) {
  if (root.scene_ == this) return;
  std::unique_ptr<GameObject> owned = root.scene_->Release(root);
  owned->scene_ = this;
  objects_.push_back(std::move(owned));
  Transform& t = root.transform();
  for (int i = 0; i < t.childCount(); ++i) TakeSubtree(t.GetChild(i)->gameObject());
}

}  // namespace tf
