/*
 * Answers questions about the level in play by looking at the live LevelManager and
 * _MainController, keeping no state of its own. Before either exists, Started gives false, Root
 * gives nullptr and Name gives an empty string.
 */
#include "game/flow/level_play.h"

#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/services/ad_overlay_model.h"

namespace LevelPlay {

bool Started() {
  return LevelManager::instance && LevelManager::instance->IsPlaying() && !tf::AdOverlays::FullScreen();
}

tf::GameObject* Root() { return _MainController::instance ? _MainController::instance->CurrLevel.get() : nullptr; }

std::string Name() {
  tf::GameObject* root = Root();
  std::string name = root ? root->name() : "";
  const std::string suffix = "(Clone)";
  // "Dirt(Clone)" has 11 characters and loses the last 7, leaving "Dirt"; a name that is nothing
  // but the suffix stays whole.
  if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
  return name;
}

bool HasResource(const std::string& name) {
  // An empty name would ask about the bare path prefix, and a slash would reach outside the level
  // folder's own entries.
  return !name.empty() && name.find('/') == std::string::npos &&
         tf::Resources::Exists(_MainController::LevelsPath + name);
}

}  // namespace LevelPlay
