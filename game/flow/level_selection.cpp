/*
 * Builds the list of level buttons, opens those the player has reached and hands a picked level
 * over to the game scene. Start runs the steps in a fixed order: names, buttons, unlocking, then
 * scrolling, since each works on what the one before left behind. The BtnId on a button ties it to
 * its place in the name table, and unlocking and picking both go by that number. A pick travels to
 * the next scene through the statics gameNumber and SplashObj::FromSelection, which must be set
 * before the scene loads.
 */
#include "game/flow/level_selection.h"

#include <algorithm>

#include "game/flow/btn_id.h"
#include "game/flow/get_remote_levels.h"
#include "game/flow/level_grid.h"
#include "game/flow/main_controller.h"
#include "game/flow/sdk_bridge.h"
#include "game/flow/splash_obj.h"
#include "game/flow/ui_click.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"

using tf::PlayerPrefs;

namespace {
const char* const GameScene = "Gameplay";

// An index past the last child gives nullptr, so callers can probe a button's shape without
// counting its children first.
tf::GameObject* Child(const tf::GameObject& object, int index) {
  return index < object.transform().childCount() ? &object.transform().GetChild(index)->gameObject() : nullptr;
}

// The label of a level button: the text on child 0 of its child 2.
tf::Text* LabelOf(const tf::GameObject& button) {
  tf::GameObject* holder = Child(button, 2);
  tf::GameObject* label = holder ? Child(*holder, 0) : nullptr;
  return label ? label->GetComponent<tf::Text>() : nullptr;
}

// Takes the 0-based index and shows it 1-based: index 0 reads "Level 1". A button without a label
// is left as it is.
void SetLabel(const tf::GameObject& button, int index) {
  if (tf::Text* label = LabelOf(button)) label->text = "Level " + std::to_string(index + 1);
}

int VisibleLevels() { return PlayerPrefs::GetInt("VisibleLevels"); }
}  // namespace

void LevelSelection::Start() {
  instance = this;
  if (LevelNames.empty()) {
    LevelNames = GetRemoteLevels::Instance ? GetRemoteLevels::Instance->levelNames
                                           : GetRemoteLevels::ReadCatalogueFile(catalogue);
    // The game scene's name table ends there too: a button past it would load no level.
    if (LevelNames.size() > static_cast<size_t>(_MainController::LevelCount)) LevelNames.resize(_MainController::LevelCount);
  }
  GetRemoteLevels::CopyInto(LevelNames);
  // A missing "Levels" key marks a new player. Both counters start at 1, so that Unlock, which
  // runs below, opens the first button.
  if (!PlayerPrefs::HasKey("Levels")) PlayerPrefs::SetInts({{"Levels", 1}, {"VisibleLevels", 1}});
  if (buttons.empty()) BuildButtons();
  Unlock();
  ScrollToNewest();
  // Unless a pick sets it again, the next game scene follows the saved progress and not an earlier
  // pick.
  SplashObj::FromSelection = false;
}

void LevelSelection::OnDestroy() {
  // Another screen may have published itself before this one is destroyed; its pointer must
  // survive.
  if (instance == this) instance = nullptr;
}

// Makes one button per name and appends the good ones to `buttons`. A failed name is passed over
// with `continue`, but the loop index still advances and becomes the BtnId. If the third name has
// no resource, the next button still gets id 3 and the label "Level 4".
void LevelSelection::BuildButtons() {
  if (!Content) {
    tf::Debug::LogError("LevelSelection on \"" + gameObject().name() + "\": field 'Content' is not set; no level is listed");
    return;
  }
  for (size_t i = 0; i < LevelNames.size(); ++i) {
    const std::string path = ButtonsPath + LevelNames[i];
    if (!tf::Resources::Exists(path)) {
      tf::Debug::LogError("LevelSelection: level " + std::to_string(i + 1) + " \"" + LevelNames[i] +
                          "\" has no button resource " + path + "; it is not listed");
      continue;
    }
    const tf::Prefab* prefab = tf::Resources::LoadPrefab(path);
    tempButton = prefab ? tf::Instantiate(prefab, &Content->transform()) : nullptr;
    if (!tempButton) continue;  // the loader has named the file and field
    tf::Button* button = tempButton->GetComponent<tf::Button>();
    BtnId* id = tempButton->GetComponent<BtnId>();
    // Checked before the button is used, because SetLabel and Unlock quietly skip a missing part
    // and would leave a button that looks wrong without any message.
    if (!button || !id || !LabelOf(*tempButton) || !Child(*tempButton, 1)) {
      tf::Debug::LogError(path + ": a level button needs a Button, a BtnId, and three children (locked look, "
                          "unlocked look, a holder whose first child has the Text label); \"" + LevelNames[i] +
                          "\" is not listed");
      tempButton->SetActive(false);  // out of the layout until the end of the frame removes it
      tf::Destroy(tempButton.get());
      continue;
    }
    // The local scale is set to 1 after the button has been placed under the content.
    tempButton->transform().SetLocalScale({1, 1, 1});
    SetLabel(*tempButton, static_cast<int>(i));
    buttons.emplace_back(button);
    // The label counts from 1, but the id stays 0-based, since it becomes gameNumber and is
    // compared with the progress in Unlock.
    id->id = static_cast<std::int32_t>(i);
    // The listener holds a tf::Ref and tests it, so a click that arrives after the screen is gone
    // does nothing. It passes no level number of its own: lvlSpawner finds the button through the
    // event system.
    button->AddListener([self = tf::Ref<LevelSelection>(this)] {
      if (!self) return;
      if (self->click) self->click->Play();
      self->lvlSpawner(0);
    });
  }
  tempButton = nullptr;
  // Arranged once, after the last button is in place and before Start goes on to measure the
  // button rectangles for scrolling.
  if (LevelGrid* grid = Content->GetComponent<LevelGrid>()) grid->Arrange();
}

// By each button's own index, so that a level left out of the list shifts no other button.
void LevelSelection::Unlock() {
  const int unlocked = VisibleLevels();
  for (const tf::Ref<tf::Button>& button : buttons) {
    if (!button) continue;
    tf::GameObject& object = button->gameObject();
    const BtnId* id = object.GetComponent<BtnId>();
    // Progress counts levels and ids start at 0: with progress 3, ids 0, 1 and 2 open and id 3
    // stays locked.
    if (!id || id->id >= unlocked) continue;
    if (tf::GameObject* locked = Child(object, 0)) locked->SetActive(false);
    if (tf::GameObject* open = Child(object, 1)) open->SetActive(true);
    SetLabel(object, id->id);
    // Enabled here along with the change of look. Buttons at or past the progress are left in the
    // state their resource gave them.
    button->SetEnabled(true);
  }
}

// Entry v brings button v - 1 (the newest unlocked at progress v) to the middle of the view, as
// far as the list can scroll; entry 0, and a button that shows whole at the top, keep the top.
void LevelSelection::FillScrollValues() {
  tf::ScrollRect* list = Content ? Content->GetComponentInParent<tf::ScrollRect>() : nullptr;
  if (!list || buttons.empty()) return;
  // All rectangles are taken in screen space, so the content, the view and the buttons can be
  // subtracted from each other directly. Here y is the lower edge and y plus height the upper one.
  const tf::UIRect content = tf::RectTransform::Of(*Content).ScreenRect();
  const tf::UIRect view =
      list->viewport ? list->viewport->ScreenRect() : tf::RectTransform::Of(list->gameObject()).ScreenRect();
  // The length of list that does not fit in the view. It is zero or negative when the whole list
  // fits; the loop then stores 1 and avoids the division.
  const float hidden = content.height - view.height;
  const float top = content.y + content.height;
  scrollValues.assign(1, 1.0f);
  for (const tf::Ref<tf::Button>& button : buttons) {
    if (!button) continue;
    const tf::UIRect rect = tf::RectTransform::Of(button->gameObject()).ScreenRect();
    // The distance from the top of the list to the button's lower edge; if that fits in the view,
    // no scrolling is needed to see the whole button.
    const bool showsAtTop = top - rect.y <= view.height;
    // How far the view must move down to centre the button. With a list of 1000, a view of 400 and
    // a button centre 500 below the top, this is 500 - 200 = 300; 600 are hidden, so the entry is
    // 1 - 300 / 600 = 0.5.
    const float below = showsAtTop ? 0 : top - rect.center().y - view.height * 0.5f;
    scrollValues.push_back(hidden > 0 ? 1 - std::clamp(below / hidden, 0.0f, 1.0f) : 1.0f);
  }
}

void LevelSelection::ScrollToNewest() {
  // A table that already has entries is kept; measuring happens just when there is none.
  if (scrollValues.empty()) FillScrollValues();
  if (!scrollBar || scrollValues.empty()) return;
  const size_t index = static_cast<size_t>(std::max(0, VisibleLevels()));
  // Progress below 0 uses entry 0 and progress past the end the last entry: with 12 entries,
  // progress 30 takes entry 11.
  scrollBar->SetValue(scrollValues[std::min(index, scrollValues.size() - 1)]);
}

void LevelSelection::lvlSpawner(int) {
  // Set by the first accepted pick. A second tap during the wait would otherwise change gameNumber
  // and start another loading sequence.
  if (loading_) return;
  tf::GameObject* selected = tf::EventSystem::currentSelectedGameObject();
  const BtnId* id = selected ? selected->GetComponent<BtnId>() : nullptr;
  // Without a BtnId there is no level to load, so the screen stays usable: loading_ is still false
  // and another pick can follow.
  if (!id) {
    tf::Debug::LogError("LevelSelection: a pick with no level button selected (" +
                        (selected ? "\"" + selected->name() + "\" has no BtnId" : std::string("nothing selected")) +
                        "); nothing is loaded");
    return;
  }
  gameNumber = id->id;
  tf::Debug::Log("gameNumber=" + std::to_string(gameNumber));
  // The game scene reads this in its Start to choose gameNumber over the saved position.
  SplashObj::FromSelection = true;
  loading_ = true;
  StartSequence(LoadPicked());
}

tf::Sequence LevelSelection::LoadPicked() {
  if (LoadingPanle) LoadingPanle->SetActive(true);
  // The call is not awaited; the wait below runs for its full time whatever becomes of the ad.
  SdkBridge::ShowInterstitial("LevelSelect");
  co_await tf::WaitSeconds(3);
  tf::SceneManager::LoadScene(GameScene);
}

void LevelSelection::Back() {
  // Once a pick is loading, going back would request a second scene alongside the game scene.
  if (loading_) return;
  tf::SceneManager::LoadScene(backScene);
}

TF_REGISTER(LevelSelection) {
  type.Base<tf::Behaviour>()
      .Field("buttons", &LevelSelection::buttons)
      .Field("LoadingPanle", &LevelSelection::LoadingPanle)
      .Field("Content", &LevelSelection::Content)
      .Field("scrollValues", &LevelSelection::scrollValues)
      .Field("scrollBar", &LevelSelection::scrollBar)
      .Field("LevelNames", &LevelSelection::LevelNames)
      .Field("catalogue", &LevelSelection::catalogue)
      .Field("click", &LevelSelection::click)
      .Operation("lvlSpawner", &LevelSelection::lvlSpawner)
      .Operation("Back", &LevelSelection::Back);
}
