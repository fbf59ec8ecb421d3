/*
 * Answers one press after each enabling with the level's start sequence, the wired event and a
 * haptic pulse. A press while the settings are open is ignored and does not use up that one press.
 */
#include "game/flow/btn_click.h"

#include "game/flow/haptic_pulse.h"
#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "platform/engine/type_registry.h"

void BtnClick::OnEnable() { onetime = true; }

void BtnClick::OnMouseDown() {
  if (!onetime || _MainController::Settings_Open) return;
  onetime = false;
  if (LevelManager* level = LevelManager::instance) level->StartSequence(level->Playing("Start_Click"));
  if (!OnClick.empty()) OnClick.Invoke();
  HapticPulse::IfEnabled(&gameObject());
}

TF_REGISTER(BtnClick) {
  type.Base<tf::Behaviour>().Field("OnClick", &BtnClick::OnClick).Field("onetime", &BtnClick::onetime);
}
