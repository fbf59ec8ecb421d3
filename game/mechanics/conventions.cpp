/*
 * Keeps a process-wide count and the name record of the latest win, and passes the win sequence to
 * the level manager.
 */
#include "game/mechanics/conventions.h"

#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"

namespace Mechanics {
namespace {
int levelCompStarts = 0;
Completion lastCompletion;
}  // namespace

void DeactivateDragger() {
  if (_MainController::instance && _MainController::instance->Dragger)
    _MainController::instance->Dragger->SetActive(false);
}

// The manager is tested before anything is recorded, so the count and the record cover only
// hand-offs that reached StartSequence.
void StartLevelComp(const tf::Behaviour& by) {
  LevelManager* level = LevelManager::instance;
  if (!level) {
    tf::Debug::LogError("level won, but there is no LevelManager to play the win sequence");
    return;
  }
  ++levelCompStarts;
  // Held as strings, so the record stays readable after the winning object is destroyed.
  lastCompletion = {std::string(by.TypeName()), by.gameObject().name()};
  level->StartSequence(level->LevelComp());
}

void CompleteLevel(const tf::Behaviour& by) {
  DeactivateDragger();
  StartLevelComp(by);
}

int LevelCompStarts() { return levelCompStarts; }

const Completion& LastCompletion() { return lastCompletion; }

}  // namespace Mechanics
