#pragma once
// LevelSelection: the level-selection screen. It lists one button per level name (the resource
// "SelectionBtns/<name>", placed under the scroll list's content), unlocks the buttons up to the
// player's progress, scrolls to the newest unlocked one and, when the player picks a level,
// shows the loading panel, asks for the "LevelSelect" interstitial and 3 s later loads the game
// scene in selection mode with the pick in `gameNumber`.
//
// A name without its button resource, or with one of the wrong shape, is one error line and no
// button; the other buttons keep their own levels.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/sequence.h"

namespace tf {
class Button;
class GameObject;
class Scrollbar;
}  // namespace tf
class UiClick;

class LevelSelection : public tf::Behaviour {
 public:
  /// The last picked level, 0-based; outlives the screen, for the game scene. Main thread.
  static inline std::int32_t gameNumber = 0;
  static inline LevelSelection* instance = nullptr;
  /// The level buttons in level order; built at start when empty.
  std::vector<tf::Ref<tf::Button>> buttons;
  tf::Ref<tf::GameObject> LoadingPanle;
  /// The scroll list's content, parent of the buttons (a LevelGrid on it lays them out).
  tf::Ref<tf::GameObject> Content;
  /// Scroll-bar value per progress ("VisibleLevels"); progress past the table takes its last
  /// entry. Authored empty, it is worked out from the laid-out list so that it always matches.
  std::vector<float> scrollValues;
  tf::Ref<tf::Scrollbar> scrollBar;
  /// The level name table. Authored empty, it is the catalogue's list, up to the game scene's
  /// LevelCount names.
  std::vector<std::string> LevelNames;
  /// Resource path of the shipped catalogue, read when no catalogue object exists.
  std::string catalogue = "Levels/catalogue";
  /// The press sound of the level buttons; none is silent.
  tf::Ref<UiClick> click;

  /// Publishes `instance`, builds and unlocks the list and scrolls it; clears selection mode.
  void Start() override;
  void OnDestroy() override;
  /// The buttons' click listener: picks the level of the UI's selected object (its BtnId; the
  /// argument is not used). Picks after the first, while loading, are ignored. Main thread.
  void lvlSpawner(int lvlNumber);
  /// Leaves the screen for the scene it was opened from ("Gameplay" unless said otherwise).
  void Back();

  /// The selection screen's scene.
  static inline const std::string SceneName = "LevelSelection";
  /// The scene the back button returns to; set by whatever opens the screen.
  static inline std::string backScene = "Gameplay";
  /// Prefix of the level buttons' resource paths.
  static inline const std::string ButtonsPath = "SelectionBtns/";

 private:
  void BuildButtons();
  void Unlock();
  void FillScrollValues();
  void ScrollToNewest();
  tf::Sequence LoadPicked();

  tf::Ref<tf::GameObject> tempButton;
  bool loading_ = false;
};
