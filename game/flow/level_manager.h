#pragma once
// LevelManager: one per level object. It types the level's instruction, switches from the story
// scene to the play scene when play starts, shows the hint, reports the start to analytics and
// plays the win sequence when a mechanic declares the level won.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/sequence.h"
#include "platform/engine/wired_event.h"

namespace tf {
class AudioSource;
class GameObject;
}  // namespace tf
class ChangeSpriteFromSelection;

class LevelManager : public tf::Behaviour {
 public:
  static inline LevelManager* instance = nullptr;

  tf::Ref<tf::GameObject> IdleImg;
  tf::Ref<tf::GameObject> WinImg;
  tf::Ref<tf::GameObject> StoryScene;
  tf::Ref<tf::GameObject> PlayScene;
  tf::Ref<tf::AudioSource> VoiceOnComp;
  /// The level's hint display; hidden at a drag press.
  tf::Ref<tf::GameObject> HintBtn;
  tf::Ref<tf::GameObject> targethint;
  tf::Ref<tf::GameObject> PlungerTool;
  /// The default tool's drag behaviour (an ObjDragger), removed when a premium tool replaces it.
  tf::Ref<tf::Behaviour> targetObjDraggger;
  tf::WiredEvent OnComp;
  std::string LevelDescription;
  tf::Ref<ChangeSpriteFromSelection> _ChangeSpriteFromSelection;
  std::vector<tf::Ref<tf::GameObject>> Tools;
  std::int32_t RedBallCount = 0;
  std::int32_t GreenBallCount = 0;
  tf::Ref<tf::AudioSource> GamePlayDragSound;
  tf::Ref<tf::GameObject> UnlockItemPanel;
  /// The tool-choice panel is to be shown when play starts.
  bool HaveToShow = false;
  /// Keeps the rewarded-hint button hidden in this level.
  bool isHintActive = false;
  /// The level brings its own win art (hung under WinImg or shown elsewhere in the story scene):
  /// at the win WinImg and its children show, but not WinImg's own picture, the shell's happy face.
  bool OwnWinArt = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Start of play ("Start_Auto" or "Start_Click"); only the first call has an effect. Start it
  /// owned by this LevelManager.
  tf::Sequence Playing(std::string levelStartValue);
  /// The win sequence; start it owned by LevelManager::instance:
  /// LevelManager::instance->StartSequence(LevelManager::instance->LevelComp());
  tf::Sequence LevelComp();

  /// Whether play has started in this level.
  bool IsPlaying() const { return isLevelPlayingActive; }
  /// Shows the controller's rewarded-hint button once the play scene is up, from the third level
  /// on, unless this level keeps it hidden (isHintActive) or its tool-choice panel is still
  /// offered; the panel calls it again when it closes. Main thread.
  void ShowRewardedHintButton();

 private:
  tf::Sequence ShowToolsPanel();
  bool isLevelPlayingActive = false;
};
