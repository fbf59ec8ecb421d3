/*
 * Carries a level from its typed instruction through play to the win. Playing fades from the story
 * scene to the play scene; LevelComp later fades back, shows the win picture and hands over to the
 * controller's LevelComplete. The controller may be missing, in which case the scenes still switch
 * without its UI. HaveToShow links the tool panel with the rewarded hint button: while it is set
 * and the level has a panel, the button stays hidden.
 */
#include "game/flow/level_manager.h"

#include "game/flow/change_sprite_from_selection.h"
#include "game/flow/in_game_remote_settings.h"
#include "game/flow/main_controller.h"
#include "game/flow/sdk_bridge.h"
#include "game/flow/splash_obj.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

namespace {
int VisibleLevels() { return tf::PlayerPrefs::GetInt("VisibleLevels"); }

void SetShown(const tf::Ref<tf::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void Play(const tf::Ref<tf::AudioSource>& source) {
  if (source && source->isActiveAndEnabled()) source->Play();
}
}  // namespace

void LevelManager::Awake() {
  instance = this;
  RedBallCount = 0;
  GreenBallCount = 0;
}

void LevelManager::OnDestroy() {
  // Another level's Awake may already have taken instance over, so a level clears it only while it
  // still holds it.
  if (instance == this) instance = nullptr;
}

void LevelManager::Start() {
  _MainController* controller = _MainController::instance;
  if (!controller || !controller->LevelDescriptionText) return;
  tf::Ref<tf::Text> text = controller->LevelDescriptionText;
  text->gameObject().SetActive(true);
  tf::UITweens::Typewriter(*text, LevelDescription, 0.5f);
}

tf::Sequence LevelManager::Playing(std::string levelStartValue) {
  if (isLevelPlayingActive) co_return;
  // Set before the first wait, so a second call made during the fade ends at the check above; it
  // is never cleared again.
  isLevelPlayingActive = true;
  tf::Debug::Log("Start event sent");
  // Runs beside the fade: the panel goes active about 0.1 s in, ahead of the scene switch at 0.6
  // s.
  StartSequence(ShowToolsPanel());
  _MainController* controller = _MainController::instance;
  if (controller) tf::Debug::Announce(controller->LevelCaption() + " started");
  if (controller) controller->StartSequence(controller->FadeAnim(0.6f));
  co_await tf::WaitSeconds(0.6f);

  // Looked up afresh because the controller may have gone during the wait.
  controller = _MainController::instance;
  if (controller) {
    if (controller->LevelDescriptionText) controller->LevelDescriptionText->gameObject().SetActive(false);
    SetShown(controller->Skip_Btn, false);
    SetShown(controller->PauseBtn, false);
    SetShown(controller->BackBtn, true);
  }
  // While VisibleLevels is at most 2 the level's own hint shows; from 3 on, ShowRewardedHintButton
  // offers the controller's button instead. That call must follow PlayScene's activation, which it
  // tests.
  if (VisibleLevels() <= 2) SetShown(HintBtn, true);
  SetShown(StoryScene, false);
  SetShown(PlayScene, true);
  ShowRewardedHintButton();
  if (!SplashObj::FromSelection)
    SdkBridge::SendLevelEvent("Main", VisibleLevels(), "Start");
  else if (_MainController::instance)
    SdkBridge::SendLevelEvent("Selection", _MainController::instance->lvlnum, "Start");
  // Sent on both routes: a main run at VisibleLevels 5 reports "Start" and then, say,
  // "Start_Auto", both as Main 5, while a selected level follows its "Selection" event with this
  // one.
  SdkBridge::SendLevelEvent("Main", VisibleLevels(), levelStartValue);
}

void LevelManager::ShowRewardedHintButton() {
  _MainController* controller = _MainController::instance;
  if (!controller || !controller->HintBtn || VisibleLevels() <= 2 || isHintActive) return;
  // A level without a PlayScene passes; one whose play scene is still off gets its button when
  // Playing calls again.
  if (PlayScene && !PlayScene->activeSelf()) return;
  // The tool panel is a modal choice: a second video offer beside it, over its backdrop, would
  // compete with it, so the button waits until the panel closes.
  if (HaveToShow && UnlockItemPanel) return;
  controller->HintBtn->gameObject().SetActive(true);
}

tf::Sequence LevelManager::ShowToolsPanel() {
  // The remote switch matters only at VisibleLevels 2; other levels keep the HaveToShow they were
  // given.
  if (VisibleLevels() == 2 && !InGameRemoteSettings::ShowToolsInSecondLevel.GetValue()) HaveToShow = false;
  co_await tf::WaitSeconds(0.1f);
  // Read after the wait, so clearing HaveToShow within that 0.1 s still keeps the panel away.
  if (HaveToShow) SetShown(UnlockItemPanel, true);
}

// The controller's effects start at once, OnComp and the fade follow at 2.5 s, and the scenes swap
// at 2.5 + 0.4 = 2.9 s.
tf::Sequence LevelManager::LevelComp() {
  if (GamePlayDragSound) GamePlayDragSound->Stop();
  if (_MainController* c = _MainController::instance) {
    if (tf::Ref<tf::RectTransform> panel = c->GamePlayPanel)
      tf::UITweens::AnchorPosY(*panel, 360.0f, 0.4f);
    SetShown(c->FinalPar, true);
    if (c->TickSymbol) tf::Tweens::Scale(*c->TickSymbol, 1.0f, 0.5f).SetEase(tf::Ease::OutBounce);
    Play(c->TickSound);
    Play(c->CompSound);
    // The instruction belongs to the task; a scripted scene that typed a second one must not
    // leave it over the completion screen.
    if (c->LevelDescriptionText) c->LevelDescriptionText->gameObject().SetActive(false);
  }
  SetShown(HintBtn, false);
  co_await tf::WaitSeconds(2.5f);

  // Wired listeners run before the fade starts, ahead of this sequence's swap to the story scene.
  if (!OnComp.empty()) OnComp.Invoke();
  if (_MainController* c = _MainController::instance) c->StartSequence(c->FadeAnim(0.4f));
  co_await tf::WaitSeconds(0.4f);

  _MainController* c = _MainController::instance;
  if (c) SetShown(c->Dragger, false);
  SetShown(WinImg, true);
  if (OwnWinArt && WinImg)
    if (auto* face = WinImg->GetComponent<tf::SpriteRenderer>()) face->SetEnabled(false);
  SetShown(IdleImg, false);
  SetShown(StoryScene, true);
  SetShown(PlayScene, false);
  // Play skips an inactive source, so a voice placed under StoryScene can sound only once that
  // scene is shown.
  Play(VoiceOnComp);
  if (c) c->StartSequence(c->LevelComplete());
}

// The two ball counts are not registered; Awake zeroes them.
TF_REGISTER(LevelManager) {
  type.Base<tf::Behaviour>()
      .Field("IdleImg", &LevelManager::IdleImg)
      .Field("WinImg", &LevelManager::WinImg)
      .Field("StoryScene", &LevelManager::StoryScene)
      .Field("PlayScene", &LevelManager::PlayScene)
      .Field("VoiceOnComp", &LevelManager::VoiceOnComp)
      .Field("HintBtn", &LevelManager::HintBtn)
      .Field("targethint", &LevelManager::targethint)
      .Field("PlungerTool", &LevelManager::PlungerTool)
      .Field("targetObjDraggger", &LevelManager::targetObjDraggger)
      .Field("_ChangeSpriteFromSelection", &LevelManager::_ChangeSpriteFromSelection)
      .Field("OnComp", &LevelManager::OnComp)
      .Field("LevelDescription", &LevelManager::LevelDescription)
      .Field("Tools", &LevelManager::Tools)
      .Field("GamePlayDragSound", &LevelManager::GamePlayDragSound)
      .Field("UnlockItemPanel", &LevelManager::UnlockItemPanel)
      .Field("HaveToShow", &LevelManager::HaveToShow)
      .Field("isHintActive", &LevelManager::isHintActive)
      .Field("OwnWinArt", &LevelManager::OwnWinArt);
}
