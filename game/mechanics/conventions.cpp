#include "game/mechanics/conventions.h"

#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "platform/device/haptics.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/storage/player_prefs.h"

namespace Mechanics {
namespace {
int levelCompStarts = 0;
}

void HapticPulse(tf::GameObject& host) {
  if (tf::PlayerPrefs::GetInt("Vibration", 0) != 1) return;
  tf::HapticRequest request;
  request.pattern = tf::HapticPattern::SoftImpact;
  request.defaultToRegularVibrate = false;
  request.includingRumble = true;
  request.controllerId = -1;
  request.host = &host;
  tf::Haptics::Play(request);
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
