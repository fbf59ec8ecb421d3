/*
 * Ties the shared static `Settings_Open` to enabling and disabling, so code that toggles the panel
 * need not set it.
 */
#include "game/flow/panel_activation_check.h"

#include "game/flow/main_controller.h"
#include "platform/engine/type_registry.h"

void panelActivationCheck::OnEnable() { _MainController::Settings_Open = true; }
void panelActivationCheck::OnDisable() { _MainController::Settings_Open = false; }

TF_REGISTER(panelActivationCheck) { type.Base<tf::Behaviour>(); }
