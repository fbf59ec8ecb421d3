/*
 * Answers a tap with a timed switch from the story and play objects to the cow play object, then
 * reports the level start. The sequence goes on without a LevelManager or a controller and skips
 * only the steps that need them.
 */
#include "game/mechanics/scripted/cow_scene.h"

#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "game/flow/sdk_bridge.h"
#include "game/flow/splash_obj.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/storage/player_prefs.h"

TF_REGISTER(CowScene) {
  type.Base<tf::Behaviour>()
      .Field("StoryScene", &CowScene::StoryScene)
      .Field("PlayScene", &CowScene::PlayScene)
      .Field("CowPlayScene", &CowScene::CowPlayScene);
}

namespace {
constexpr float TapSettleSeconds = 0.1f;
constexpr float FlashSeconds = 0.6f;
}  // namespace

void CowScene::OnMouseUpAsButton() { StartSequence(SwitchToCowPlay()); }

tf::Sequence CowScene::SwitchToCowPlay() {
  co_await tf::WaitSeconds(TapSettleSeconds);
  if (LevelManager::instance) LevelManager::instance->HaveToShow = false;
  // The fade is not awaited: it runs as the controller's own sequence while this one waits 0.6 s
  // by itself. The switch therefore comes 0.7 s after the tap, with or without a controller.
  if (_MainController* controller = _MainController::instance)
    controller->StartSequence(controller->FadeAnim(FlashSeconds));
  co_await tf::WaitSeconds(FlashSeconds);

  if (StoryScene) StoryScene->SetActive(false);
  if (PlayScene) PlayScene->SetActive(false);
  if (CowPlayScene) CowPlayScene->SetActive(true);
  tf::Debug::Log("Start event sent");
  // A level opened from the selection screen counts by its shown number; without a controller
  // there is no such number, so nothing is sent.
  if (!SplashObj::FromSelection)
    SdkBridge::SendLevelEvent("Main", tf::PlayerPrefs::GetInt("VisibleLevels"), "Start");
  else if (_MainController::instance)
    SdkBridge::SendLevelEvent("Selection", _MainController::instance->lvlnum, "Start");
}
