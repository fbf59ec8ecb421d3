/*
 * Entering the menu clears `FromSelection`, so selection mode does not carry over into a game
 * started with the play button.
 */
#include "game/flow/mainmenu_obj.h"

#include "game/flow/splash_obj.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/type_registry.h"

void MainmenuObj::Start() { SplashObj::FromSelection = false; }

void MainmenuObj::PlayBtn_Click() { tf::SceneManager::LoadSceneAsync("Gameplay"); }

TF_REGISTER(MainmenuObj) {
  type.Base<tf::Behaviour>().Operation("PlayBtn_Click", &MainmenuObj::PlayBtn_Click);
}
