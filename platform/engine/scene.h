#pragma once
// Scene: a set of GameObjects loaded together and unloaded together.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tf {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// Position in the build's scene list; -1 for the persistent scene and scenes made in code.
  int buildIndex() const { return buildIndex_; }
  /// Objects without a parent, in creation order.
  std::vector<GameObject*> GetRootGameObjects() const;
  /// Every object of the scene, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const {
    if (holes_ > 0) CloseUpHoles();
    return objects_;
  }
  /// Creates an empty, active object in this scene (its components' callbacks run as added).
  GameObject* Create(std::string name);
  /// Moves `root` and everything below it from its scene into this one.
  void TakeSubtree(GameObject& root);

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class Transform;
  std::unique_ptr<GameObject> Release(GameObject& object);
  void Append(std::unique_ptr<GameObject> object);
  void CloseUpHoles() const;

  std::string name_;
  int buildIndex_;
  // A released object leaves an empty place, closed up before anyone reads the list (or once
  // half of it is empty), so that unloading a scene of n objects costs n, not n squared.
  mutable std::vector<std::unique_ptr<GameObject>> objects_;
  mutable size_t holes_ = 0;
};

}  // namespace tf
