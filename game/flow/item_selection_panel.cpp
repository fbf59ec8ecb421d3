#include "game/flow/item_selection_panel.h"

#include "game/flow/change_sprite_from_selection.h"
#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "game/flow/sdk_bridge.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/toast.h"

void ItemSelectionPanel::SelectTool(int i) {
  if (i < 0 || i >= static_cast<int>(ToolEvent.size())) {
    tf::Debug::LogError("ItemSelectionPanel on \"" + name() + "\": field 'ToolEvent' has no entry " + std::to_string(i));
    return;
  }
  tf::Ref<ItemSelectionPanel> self = this;
  awaitingReward = true;
  SdkBridge::ShowRewarded(
      [self, i] {
        if (self) self->Grant(i);
      },
      ToolEvent[i]);
}

void ItemSelectionPanel::Grant(int i) {
  awaitingReward = false;
  LevelManager* level = LevelManager::instance;
  if (!level) return;
  if (!level->Tools.empty() && i < static_cast<int>(level->Tools.size()) && level->Tools[i]) level->Tools[i]->SetActive(true);
  if (level->_ChangeSpriteFromSelection && level->_ChangeSpriteFromSelection->EarBudSprite) {
    tf::SpriteRenderer& tool = *level->_ChangeSpriteFromSelection->EarBudSprite;
    if (i < static_cast<int>(EarBudSps.size())) tool.sprite = EarBudSps[i];
    // The barber level's tool art already faces the right way.
    const bool barber = _MainController::instance && _MainController::instance->CurrLevel &&
                        _MainController::instance->CurrLevel->name() == "32_Barber(Clone)";
    if (!barber) {
      tool.flipX = true;
      tool.flipY = true;
    }
  }
  level->HaveToShow = false;
  if (Panel) Panel->SetActive(false);
  tf::Debug::Log("hidePanel");
  level->ShowRewardedHintButton();
  if (!onComp.empty()) onComp.Invoke();
}

void ItemSelectionPanel::HideDefualtItem() {
  LevelManager* level = LevelManager::instance;
  if (!level) return;
  if (level->targethint) {
    level->targethint->SetActive(false);
    if (level->targetObjDraggger) tf::Destroy(level->targetObjDraggger.get());
  }
  if (level->_ChangeSpriteFromSelection) level->_ChangeSpriteFromSelection->gameObject().SetActive(true);
}

void ItemSelectionPanel::ShowPlugerTool() {
  LevelManager* level = LevelManager::instance;
  if (!level) return;
  if (level->targethint)
    if (auto* sprite = level->targethint->GetComponent<tf::SpriteRenderer>()) sprite->SetEnabled(false);
  if (level->PlungerTool) level->PlungerTool->SetActive(true);
}

void ItemSelectionPanel::NoThanks() {
  tf::Debug::Log("Em called 0");
  if (LevelManager::instance) LevelManager::instance->HaveToShow = false;
  tf::Debug::Log("Em called 1");
  if (Panel) Panel->SetActive(false);
  if (LevelManager::instance) LevelManager::instance->ShowRewardedHintButton();
}

// One sequence plays every pass, rather than each pass starting the next, and each pass's tweens
// reuse the records of the last one's: the pulse takes no memory however long the offer is up.
// It ends with the sequence, when the panel's object is deactivated.
tf::Sequence ItemSelectionPanel::StartBtnsEffect() {
  for (;;) {
    if (Tool1Card) tf::Tweens::Scale(*Tool1Card, 1.0f, 0.5f);
    if (Tool2Card) tf::Tweens::Scale(*Tool2Card, 0.95f, 0.5f);
    co_await tf::WaitSeconds(0.5f);
    if (Tool2Card) tf::Tweens::Scale(*Tool2Card, 1.0f, 0.5f);
    if (Tool1Card) tf::Tweens::Scale(*Tool1Card, 0.95f, 0.5f);
    co_await tf::WaitSeconds(0.5f);
  }
}

void ItemSelectionPanel::PulseCards() { StartSequence(StartBtnsEffect()); }

void ItemSelectionPanel::OnEnable() { PulseCards(); }

// The game is paused while a full-screen video covers it and resumes when the video closes.
// The SDK toasts only a video that could not be shown; one closed early would otherwise close
// onto an unchanged panel with no word of why.
void ItemSelectionPanel::OnApplicationPause(bool paused) {
  if (paused) {
    videoCovering = awaitingReward && !tf::Application::isInBackground();
  } else if (videoCovering) {
    videoCovering = false;
    StartSequence(TellIfNotGranted());
  }
}

tf::Sequence ItemSelectionPanel::TellIfNotGranted() {
  // The reward reaches the main thread a few frames after the close, through the dispatcher.
  co_await tf::WaitSeconds(1.0f);
  if (!awaitingReward) co_return;
  awaitingReward = false;
  tf::Toast::Show(NotWatchedText);
}

struct ItemSelectionPanelFields {
  static void Describe(tf::TypeBuilder<ItemSelectionPanel>& type) {
    type.Base<tf::Behaviour>()
        .Field("Panel", &ItemSelectionPanel::Panel)
        .Field("EarBudSps", &ItemSelectionPanel::EarBudSps)
        .Field("Tool1Card", &ItemSelectionPanel::Tool1Card)
        .Field("Tool2Card", &ItemSelectionPanel::Tool2Card)
        .Field("ToolEvent", &ItemSelectionPanel::ToolEvent)
        .Field("onComp", &ItemSelectionPanel::onComp)
        .Operation("SelectTool", &ItemSelectionPanel::SelectTool)
        .Operation("HideDefualtItem", &ItemSelectionPanel::HideDefualtItem)
        .Operation("ShowPlugerTool", &ItemSelectionPanel::ShowPlugerTool)
        .Operation("NoThanks", &ItemSelectionPanel::NoThanks)
        .Operation("StartBtnsEffect", &ItemSelectionPanel::PulseCards);
  }
};

TF_REGISTER(ItemSelectionPanel) { ItemSelectionPanelFields::Describe(type); }
