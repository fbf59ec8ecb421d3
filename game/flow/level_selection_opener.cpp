/*
 * Hides the opening button below a set progress and, when used, tells the selection screen where
 * its back button leads.
 */
#include "game/flow/level_selection_opener.h"

#include "game/flow/level_selection.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/type_registry.h"
#include "platform/storage/player_prefs.h"

void LevelSelectionOpener::Start() {
  if (tf::PlayerPrefs::GetInt("VisibleLevels") < fromLevel) gameObject().SetActive(false);
}

void LevelSelectionOpener::Open() {
  // Read before the load, while the active scene is still the one the player is leaving.
  LevelSelection::backScene = tf::SceneManager::GetActiveScene().name();
  tf::SceneManager::LoadScene(LevelSelection::SceneName);
}

TF_REGISTER(LevelSelectionOpener) {
  type.Base<tf::Behaviour>()
      .Field("fromLevel", &LevelSelectionOpener::fromLevel)
      .Operation("Open", &LevelSelectionOpener::Open);
}
