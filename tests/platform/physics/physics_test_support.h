#pragma once
// Small helpers shared by the physics tests: build a scene from inline content and record the
// physics callbacks each object receives.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/content_loader.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"

namespace tf::testing {

inline std::vector<std::string>& PhysicsJournal() {
  static std::vector<std::string> journal;
  return journal;
}

/// Notes "<own>.<Hook>(<other>)" for every physics callback; optionally reacts to the first enter.
class PhysicsProbe : public Behaviour {
 public:
  std::function<void(PhysicsProbe&, Collider2D&)> onEnter;
  std::vector<Collision2D> collisions;
  void OnTriggerEnter2D(Collider2D& other) override {
    Note("TriggerEnter", other);
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Note("CollisionEnter", *c.collider);
    collisions.push_back(c);
    if (onEnter) onEnter(*this, *c.collider);
  }
  void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", *c.collider); }
  void OnJointBreak2D(Joint2D& joint) override { PhysicsJournal().push_back(name() + ".JointBreak"); }

 private:
  void Note(const char* hook, Collider2D& other) {
    PhysicsJournal().push_back(name() + "." + hook + "(" + other.name() + ")");
  }
};

/// Builds inline content into the active scene and returns its roots (empty on errors).
inline std::vector<GameObject*> BuildContent(const std::string& json) {
  return ContentLoader::Build(nlohmann::json::parse(json), "inline.json", SceneManager::GetActiveScene()).roots;
}

inline std::vector<std::string> TakeJournal() { return std::exchange(PhysicsJournal(), {}); }

}  // namespace tf::testing
