/*
 * Runs the game scene: it creates the level to play and leads from a win, skip or retry to the
 * next load of the scene. Awake prepares the name table that Start indexes, and Start plays a
 * pinned level, the selection screen's pick or the level at the saved position. A win enters
 * through LevelComplete, which saves progress and goes on to NextBtn_Click; a skip joins that path
 * at ShowNextLevel. The scene is loaded afresh for the next level, so progress must be saved
 * first. SplashObj::FromSelection decides how levels are numbered, reported and counted.
 */
#include "game/flow/main_controller.h"

#include "game/flow/get_remote_levels.h"
#include "game/flow/in_game_remote_settings.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_selection.h"
#include "game/flow/sdk_bridge.h"
#include "game/flow/splash_obj.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/type_registry.h"
#include "platform/render/render_tweens.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

using tf::PlayerPrefs;

namespace {
const char* const GameScene = "Gameplay";

int VisibleLevels() { return PlayerPrefs::GetInt("VisibleLevels"); }
int ShowAdAfterLevel() { return InGameRemoteSettings::ShowAdAfterLevel.GetValue(); }

// References left unset are passed over, so a scene may do without any of these objects.
void SetShown(const tf::Ref<tf::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void _MainController::Awake() {
  instance = this;
  if (LevelNames.empty() && !catalogue.empty()) {
    std::vector<std::string> shipped = GetRemoteLevels::ReadCatalogueFile(catalogue);
    // Repeats the shipped names until the table has LevelCount entries, so that every saved
    // position has a level: three names A, B, C and a count of 5 would give A, B, C, A, B. An
    // empty list ends the loop before the remainder is taken by zero.
    for (size_t i = 0; !shipped.empty() && i < LevelCount; ++i) LevelNames.push_back(shipped[i % shipped.size()]);
  }
  GetRemoteLevels::CopyInto(LevelNames);
}

void _MainController::OnDestroy() {
  // Leaves the pointer alone if another controller has already taken it over.
  if (instance == this) instance = nullptr;
}

void _MainController::Start() {
  Settings_Open = false;
  In_SkinCol = false;
  if (VisibleLevels() > 2) SetShown(Skip_Btn, true);
  // A new player has no saved position. Both counters must be 1 before the index below is worked
  // out, or it would not point at the first level.
  if (!PlayerPrefs::HasKey("Levels")) {
    PlayerPrefs::SetInt("Levels", 1);
    PlayerPrefs::SetInt("VisibleLevels", 1);
  }
  // The prompt depends on the position in the table, which wraps, and not on the number shown to
  // the player. It also counts as open settings.
  if (PlayerPrefs::GetInt("Levels") == InGameRemoteSettings::RateUsLevelNo.GetValue() &&
      PlayerPrefs::GetInt("IsRating") == 0) {
    Settings_Open = true;
    SetShown(RateUspanel, true);
  }
  if (VisibleLevels() > 2) SetShown(selectionBtn, true);
  SdkBridge::ShowBanner();

  int index;
  if (SplashObj::FromSelection) {
    SetShown(BackBtn, false);
    SetShown(Skip_Btn, false);
    // gameNumber is 0-based: a pick of 4 shows "Level 5" and plays entry 4 of the table.
    lvlnum = LevelSelection::gameNumber + 1;
    if (LevelTxt) LevelTxt->text = "Level " + std::to_string(lvlnum);
    index = LevelSelection::gameNumber;
  } else {
    // The caption and the table use different counters. "VisibleLevels" keeps growing, while
    // "Levels" returns to 1 after the last entry, so a player can see a number larger than the
    // table and still get a level.
    if (LevelTxt) LevelTxt->text = "Level " + std::to_string(VisibleLevels());
    index = PlayerPrefs::GetInt("Levels") - 1;
  }
  // A pinned level does not use the table, so its index is not checked here and not used below.
  if (PinnedLevel.empty() && (index < 0 || index >= static_cast<int>(LevelNames.size()))) {
    tf::Debug::LogError("_MainController: level position " + std::to_string(index + 1) + " is outside the " +
                        std::to_string(LevelNames.size()) + " names of 'LevelNames'; no level is played");
    return;
  }
  if (!CreateLevel(PinnedLevel.empty() ? LevelNames[index] : PinnedLevel)) return;
  SendLevelEvent("Sim_Screen");
  // Starts the automatic report once per controller, and not at all when no level could be
  // created.
  if (!isCoroutineStarted) {
    isCoroutineStarted = true;
    StartSequence(waitForLevelPlaying());
  }
}

// Makes the level and publishes it as CurrLevel. On failure it returns false with CurrLevel
// unchanged, and Start then sends no event for a level that is not there.
bool _MainController::CreateLevel(const std::string& name) {
  const std::string path = LevelsPath + name;
  if (!tf::Resources::Exists(path)) {
    tf::Debug::LogError("_MainController: 'LevelNames' names \"" + name + "\" but there is no resource " + path);
    return false;
  }
  const tf::Prefab* prefab = tf::Resources::LoadPrefab(path);
  tf::GameObject* level = prefab ? tf::Instantiate(prefab) : nullptr;
  if (!level) return false;  // the loader has named the file and field
  level->transform().SetLocalPosition({0, 0, 0});
  CurrLevel = level;
  levelCreated_ = true;
  return true;
}

// In the main flow the number is read from the saved progress at the time of the call, so events
// about the current level must go out before LevelIncrease.
void _MainController::SendLevelEvent(const std::string& action) const {
  if (SplashObj::FromSelection)
    SdkBridge::SendLevelEvent("Selection", LevelSelection::gameNumber + 1, action);
  else
    SdkBridge::SendLevelEvent("Main", VisibleLevels(), action);
}

tf::Sequence _MainController::waitForLevelPlaying() {
  co_await tf::WaitSeconds(3);
  // The manager is looked up after the wait, because the level may have gone or changed by then.
  // The sequence is started on the level itself, not on this controller.
  if (LevelManager* level = LevelManager::instance) level->StartSequence(level->Playing("Start_Auto"));
}

// Takes twice `time`: the first half fades the screen in and brings the camera to size 8, the
// second fades it out and brings the camera to 11. The camera ends at 11 whatever size it had
// before. References are tested again after the waits, since their objects can be destroyed in
// between.
tf::Sequence _MainController::FadeAnim(float time) {
  tf::Ref<tf::SpriteRenderer> screen = AnimScreen;
  if (screen) {
    screen->gameObject().SetActive(true);
    tf::RenderTweens::Fade(*screen, 1, time);
  }
  if (_cam) tf::Tweens::OrthoSize(*_cam, 8, time);
  if (CamSwapSound && CamSwapSound->isActiveAndEnabled()) CamSwapSound->Play();
  co_await tf::WaitSeconds(time);
  if (screen) tf::RenderTweens::Fade(*screen, 0, time);
  if (_cam) tf::Tweens::OrthoSize(*_cam, 11, time);
  co_await tf::WaitSeconds(time);
  if (screen) screen->gameObject().SetActive(false);
}

void _MainController::LevelIncrease() {
  // One write: a kill between two would number every later level one off, for good.
  int levels = PlayerPrefs::GetInt("Levels") + 1;
  // Winning at position LevelCount gives LevelCount + 1, which wraps to 1; the visible number
  // still goes up by one.
  PlayerPrefs::SetInts({{"VisibleLevels", VisibleLevels() + 1}, {"Levels", levels > LevelCount ? 1 : levels}});
}

// Joins the shown number and the level's resource name, so an announcement tells which level it
// was even after the table has repeated. The 7 is the length of "(Clone)".
std::string _MainController::LevelCaption() const {
  std::string caption = LevelTxt ? LevelTxt->text : "Level";
  if (CurrLevel) {
    std::string name = CurrLevel->name();
    if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
    caption += " \xC2\xB7 " + name;
  }
  return caption;
}

tf::Sequence _MainController::LevelComplete() {
  tf::Debug::Log("Complete event sent");
  // A second report of the same win would count the level twice and start another change of scene.
  if (isEventSent) co_return;
  isEventSent = true;
  tf::Debug::Announce(LevelCaption() + " won");
  if (SplashObj::FromSelection) {
    SendLevelEvent("Complete");
    // Replaying an earlier level leaves progress alone. With progress 8, a win on gameNumber 7
    // (level 8) moves it on, while a win on gameNumber 2 does not.
    if (LevelSelection::gameNumber + 1 == VisibleLevels()) LevelIncrease();
  } else {
    SendLevelEvent("Complete");
    // Reported before LevelIncrease, so that the number is that of the level just won.
    SdkBridge::ReportProgression(VisibleLevels());
    LevelIncrease();
  }
  // Cleared after the event and the progress step, which both depend on it. From here the next
  // scene follows the main progress.
  SplashObj::FromSelection = false;
  // The number of the level just won, as the caption above showed it before the ribbon covers it.
  if (RibbonTxt && LevelTxt) RibbonTxt->text = LevelTxt->text + " Complete!";
  SetShown(LevelCompPanel, true);
  if (TickSymbol) TickSymbol->gameObject().SetActive(false);
  // The ribbon slides and grows together over 0.6 s; neither tween is awaited.
  if (tf::Ref<tf::RectTransform> ribbon = Ribbon) {
    tf::UITweens::AnchorPosY(*ribbon, -190.0f, 0.6f);
    tf::Tweens::Scale(ribbon->transform(), 1.0f, 0.6f).SetEase(tf::Ease::OutBounce);
  }
  if (LevelManager::instance && LevelManager::instance->GamePlayDragSound) LevelManager::instance->GamePlayDragSound->Stop();
  co_await tf::WaitSeconds(3);
  // The flow moves on by itself, taking the same way as the button.
  NextBtn_Click();
}

void _MainController::NextBtn_Click() {
  SdkBridge::ShowBanner();
  // Progress has already gone up here. With a threshold of 5, progress 4 loads the scene at once,
  // 5 goes through ShowNextLevel without an ad, and 6 or more asks for one there.
  if (VisibleLevels() < ShowAdAfterLevel()) {
    tf::SceneManager::LoadScene(GameScene);
    return;
  }
  StartSequence(ShowNextLevel());
}

tf::Sequence _MainController::ShowNextLevel() {
  co_await tf::WaitSeconds(0.1f);
  if (VisibleLevels() > ShowAdAfterLevel()) SdkBridge::ShowInterstitial("Complete");
  co_await tf::WaitSeconds(0.25f);
  // The remote setting chooses between loading directly and showing the loading panel first.
  if (InGameRemoteSettings::DisableLevelTransitioning.GetValue())
    tf::SceneManager::LoadScene(GameScene);
  else
    co_await LoadLevelTransition();
}

tf::Sequence _MainController::LoadLevelTransition() {
  SetShown(LoadingPanel, true);
  // The finished level is hidden, so that it does not stay in view during the wait.
  SetShown(CurrLevel, false);
  co_await tf::WaitSeconds(3.1f);
  tf::SceneManager::LoadScene(GameScene);
}

// The hint is revealed in the callback handed to the rewarded ad, not by the tap itself. The
// controller may be gone when the callback runs, so it is held by a tf::Ref and tested.
void _MainController::HintButton() {
  tf::Ref<_MainController> self = this;
  SdkBridge::ShowRewarded(
      [self] {
        if (!self) return;
        if (LevelManager::instance) SetShown(LevelManager::instance->HintBtn, true);
        if (self->HintBtn) {
          // Disabled and hidden, so the hint cannot be asked for again on this level.
          self->HintBtn->SetEnabled(false);
          self->HintBtn->gameObject().SetActive(false);
        }
        SetShown(self->hintHand, false);
        SetShown(self->HintDarkBackground, false);
      },
      "Hint");
}

void _MainController::SkipBtn() {
  tf::Ref<_MainController> self = this;
  SdkBridge::ShowRewarded(
      [self] {
        if (self) self->SkipWork();
      },
      "SkipLevel");
}

// A skip moves progress on as a win does, but reports no progression. The event goes first, while
// the saved number still belongs to the skipped level.
void _MainController::SkipWork() {
  SendLevelEvent("Skip");
  LevelIncrease();
  StartSequence(ShowNextLevel());
}

// Progress and FromSelection stay as they are, so the reloaded scene plays the same level again,
// picked or not.
void _MainController::RetryBtn() {
  SendLevelEvent("Back");
  if (VisibleLevels() > ShowAdAfterLevel()) SdkBridge::ShowInterstitial("Back");
  tf::SceneManager::LoadScene(GameScene);
}

void _MainController::SettingsOpen() { Settings_Open = true; }
void _MainController::SettingsClose() { Settings_Open = false; }

void _MainController::callInterOnClick() {
  // Further clicks neither add a second ad nor push back the one already scheduled.
  if (interScheduled_) return;
  interScheduled_ = true;
  // The method is given as text, which the compiler does not check; it has to follow any renaming
  // of CallInter.
  Invoke("CallInter", 10);
}

void _MainController::CallInter() { SdkBridge::ShowInterstitial("Complete"); }

// Goes by the saved progress even in selection mode, with the same range check as Start.
void _MainController::Missit() {
  if (LevelTxt) LevelTxt->text = "Level " + std::to_string(VisibleLevels());
  int index = PlayerPrefs::GetInt("Levels") - 1;
  if (index < 0 || index >= static_cast<int>(LevelNames.size())) {
    tf::Debug::LogError("_MainController: no name at position " + std::to_string(index + 1) + " of 'LevelNames'");
    return;
  }
  CreateLevel(LevelNames[index]);
}

// The strings are the registered names of fields and operations; renaming a C++ member does not
// change them.
TF_REGISTER(_MainController) {
  type.Base<tf::Behaviour>()
      .Field("AnimScreen", &_MainController::AnimScreen)
      .Field("_cam", &_MainController::_cam)
      .Field("Dragger", &_MainController::Dragger)
      .Field("FinalPar", &_MainController::FinalPar)
      .Field("TickSymbol", &_MainController::TickSymbol)
      .Field("LevelCompPanel", &_MainController::LevelCompPanel)
      .Field("BackBtn", &_MainController::BackBtn)
      .Field("Skip_Btn", &_MainController::Skip_Btn)
      .Field("PauseBtn", &_MainController::PauseBtn)
      .Field("RateUspanel", &_MainController::RateUspanel)
      .Field("hintHand", &_MainController::hintHand)
      .Field("HintDarkBackground", &_MainController::HintDarkBackground)
      .Field("Ribbon", &_MainController::Ribbon)
      .Field("RibbonTxt", &_MainController::RibbonTxt)
      .Field("GamePlayPanel", &_MainController::GamePlayPanel)
      .Field("TickSound", &_MainController::TickSound)
      .Field("CompSound", &_MainController::CompSound)
      .Field("CamSwapSound", &_MainController::CamSwapSound)
      .Field("HintBtn", &_MainController::HintBtn)
      .Field("LoadingPanel", &_MainController::LoadingPanel)
      .Field("selectionBtn", &_MainController::selectionBtn)
      .Field("LevelTxt", &_MainController::LevelTxt)
      .Field("LevelDescriptionText", &_MainController::LevelDescriptionText)
      .Field("LevelNames", &_MainController::LevelNames)
      .Field("catalogue", &_MainController::catalogue)
      .Field("JointBreakSound", &_MainController::JointBreakSound)
      .Operation("NextBtn_Click", &_MainController::NextBtn_Click)
      .Operation("HintButton", &_MainController::HintButton)
      .Operation("SkipBtn", &_MainController::SkipBtn)
      .Operation("RetryBtn", &_MainController::RetryBtn)
      .Operation("SettingsOpen", &_MainController::SettingsOpen)
      .Operation("SettingsClose", &_MainController::SettingsClose)
      .Operation("callInterOnClick", &_MainController::callInterOnClick)
      .Operation("CallInter", &_MainController::CallInter)
      .Operation("Missit", &_MainController::Missit);
}
