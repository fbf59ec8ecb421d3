#pragma once
// _MainController: the one controller of the game scene "Gameplay". The scene plays exactly one
// level and is loaded afresh for every level (next, retry, skip, a level picked on the selection
// screen). The controller picks the level, creates it from "Levels/<name>", lets it begin 3 s
// later, counts progress when the level's LevelManager reports the win, and moves on, asking
// for an interstitial between levels once the player is past the remote ShowAdAfterLevel.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/sequence.h"

namespace tf {
class AudioSource;
class Button;
class GameObject;
class RectTransform;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace tf

class _MainController : public tf::Behaviour {
 public:
  static inline _MainController* instance = nullptr;
  /// True while a panel covers the level; draggables and the story tap ignore presses then.
  static inline bool Settings_Open = false;
  /// Set by a dragged tool's skin check; dragging stops following the finger while true.
  static inline bool In_SkinCol = false;
  /// When set, every game scene plays this level resource whatever the progress: a level tried
  /// on its own (`--level`) or autoplayed by name, listed in the catalogue or not yet.
  static inline std::string PinnedLevel;

  tf::Ref<tf::SpriteRenderer> AnimScreen;
  tf::Ref<tf::Camera> _cam;
  tf::Ref<tf::GameObject> Dragger;
  tf::Ref<tf::GameObject> FinalPar;
  tf::Ref<tf::Transform> TickSymbol;
  tf::Ref<tf::GameObject> LevelCompPanel;
  tf::Ref<tf::GameObject> BackBtn;
  tf::Ref<tf::GameObject> Skip_Btn;
  tf::Ref<tf::GameObject> PauseBtn;
  tf::Ref<tf::GameObject> RateUspanel;
  tf::Ref<tf::GameObject> hintHand;
  tf::Ref<tf::GameObject> HintDarkBackground;
  tf::Ref<tf::RectTransform> Ribbon;
  /// The ribbon's caption; at the win it names the level ("Level 3 Complete!").
  tf::Ref<tf::Text> RibbonTxt;
  tf::Ref<tf::RectTransform> GamePlayPanel;
  tf::Ref<tf::AudioSource> TickSound;
  tf::Ref<tf::AudioSource> CompSound;
  tf::Ref<tf::AudioSource> CamSwapSound;
  tf::Ref<tf::Button> HintBtn;
  tf::Ref<tf::GameObject> CurrLevel;
  tf::Ref<tf::GameObject> LoadingPanel;
  tf::Ref<tf::GameObject> selectionBtn;
  tf::Ref<tf::Text> LevelTxt;
  tf::Ref<tf::Text> LevelDescriptionText;
  /// The level name table. Authored empty, it is the shipped catalogue repeated to LevelCount
  /// positions, so that a short catalogue still plays through the wrap.
  std::vector<std::string> LevelNames;
  /// Resource path of the shipped catalogue used when LevelNames is authored empty.
  std::string catalogue = "Levels/catalogue";
  tf::Ref<tf::AudioSource> JointBreakSound;
  /// The shown level number in selection mode (chosen index + 1); 0 otherwise.
  std::int32_t lvlnum = 0;

  /// Publishes `instance` and copies the catalogue's names over LevelNames.
  void Awake() override;
  /// Decides and creates the level, reports "Sim_Screen" and lets play begin 3 s later.
  void Start() override;
  void OnDestroy() override;

  /// The screen flash: fade in over `time` s while zooming to 8, then out back to 11. Start it
  /// on the controller.
  tf::Sequence FadeAnim(float time);
  /// The completion step; once per scene, later calls only log. Start it on the controller.
  tf::Sequence LevelComplete();
  /// Goes to the next level: at once below ShowAdAfterLevel, else after 0.35 s (or the 3.1 s
  /// loading panel) with a "Complete" interstitial past it. Main thread, as are all below.
  void NextBtn_Click();
  /// Asks for the "Hint" rewarded video; a granted one shows the level's hint.
  void HintButton();
  /// Asks for the "SkipLevel" rewarded video; a granted one counts the level and moves on.
  void SkipBtn();
  /// Replays this level in its mode, with a "Back" interstitial past ShowAdAfterLevel.
  void RetryBtn();
  /// Settings_Open = true / false.
  void SettingsOpen();
  void SettingsClose();
  /// Schedules CallInter once, 10 s later.
  void callInterOnClick();
  /// Asks for a "Complete" interstitial, whatever the progress.
  void CallInter();
  /// Creates another copy of the current main-progression level; the old one stays.
  void Missit();

  /// Whether the level of this scene was created (false when its name has no resource).
  bool HasLevel() const { return levelCreated_; }
  /// "Level 3 · Strawberry1": the number the player sees and the level's resource, for the
  /// console's announcements.
  std::string LevelCaption() const;
  /// +1 on "VisibleLevels" and "Levels", "Levels" wrapping to 1 after LevelCount.
  static void LevelIncrease();
  static constexpr int LevelCount = 85;
  /// Prefix of the level resources' paths.
  static inline const std::string LevelsPath = "Levels/";

 private:
  tf::Sequence waitForLevelPlaying();
  tf::Sequence ShowNextLevel();
  tf::Sequence LoadLevelTransition();
  void SkipWork();
  void SendLevelEvent(const std::string& action) const;
  bool CreateLevel(const std::string& name);

  bool isCoroutineStarted = false;
  bool isEventSent = false;
  bool levelCreated_ = false;
  bool interScheduled_ = false;
};
