#include "game/mechanics/conventions.h"

#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"

namespace Mechanics {
namespace {
int levelCompStarts = 0;
}

void DeactivateDragger() {
  if (_MainController::instance && _MainController::instance->Dragger)
    _MainController::instance->Dragger->SetActive(false);
}

void StartLevelComp() {
  LevelManager* level = LevelManager::instance;
  if (!level) {
    tf::Debug::LogError("level won, but there is no LevelManager to play the win sequence");
    return;
  }
  ++levelCompStarts;
  level->StartSequence(level->LevelComp());
}

void CompleteLevel() {
  DeactivateDragger();
  StartLevelComp();
}

int LevelCompStarts() { return levelCompStarts; }

}  // namespace Mechanics
