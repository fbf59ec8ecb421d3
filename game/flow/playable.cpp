/*
 * Shows one of a scene's authored levels by a stored index, and advances by storing the next index
 * and reloading the scene. The reload does the switching: Start reads the index back, and nothing
 * here deactivates the level shown before.
 */
#include "game/flow/playable.h"

#include <string>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/type_registry.h"
#include "platform/storage/player_prefs.h"

using tf::PlayerPrefs;

void Playable::Start() {
  int stored = PlayerPrefs::GetInt(SelectedKey);
  if (stored < 0 || stored >= static_cast<int>(allLevels.size())) {
    // The scene lost levels since the index was stored: show the first rather than none.
    tf::Debug::LogWarning("Playable on \"" + gameObject().name() + "\": stored " + SelectedKey + " " +
                          std::to_string(stored) + " is outside the " + std::to_string(allLevels.size()) +
                          " levels of 'allLevels'; showing the first");
    stored = 0;
  }
  // The size is tested again because index 0 does not exist in an empty list either; then nothing
  // is shown.
  if (stored < static_cast<int>(allLevels.size()) && allLevels[stored]) allLevels[stored]->SetActive(true);
}

void Playable::clickOnNextButton() {
  int next = PlayerPrefs::GetInt(SelectedKey) + 1;
  // With 3 levels, a stored 2 gives 3 and wraps to 0.
  if (next >= static_cast<int>(allLevels.size())) next = 0;
  currentLevel = next;
  PlayerPrefs::SetInt(SelectedKey, next);
  tf::SceneManager::LoadScene(tf::SceneManager::GetActiveScene().name());
}

TF_REGISTER(Playable) {
  type.Base<tf::Behaviour>()
      .Field("allLevels", &Playable::allLevels)
      .Field("currentLevel", &Playable::currentLevel)
      .Operation("clickOnNextButton", &Playable::clickOnNextButton);
}
