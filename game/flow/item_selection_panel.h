#pragma once
// ItemSelectionPanel: a level's offer of premium tools, each for a rewarded video. A granted
// tool replaces the default one; the decline button closes the offer for this level. While the
// panel is up its two cards pulse. A video that covered the game and closed without its reward
// leaves the offer open and tells the player so with a toast.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/sequence.h"
#include "platform/engine/wired_event.h"

namespace tf {
class GameObject;
class Sprite;
class Transform;
}  // namespace tf

class ItemSelectionPanel : public tf::Behaviour {
 public:
  tf::Ref<tf::GameObject> Panel;
  std::vector<const tf::Sprite*> EarBudSps;
  tf::Ref<tf::Transform> Tool1Card;
  tf::Ref<tf::Transform> Tool2Card;
  /// Rewarded-video placement of each tool, by the same index as EarBudSps.
  std::vector<std::string> ToolEvent;

  /// Asks for the video of tool `i`; when granted, shows that tool and closes the panel.
  void SelectTool(int i);
  /// Hides the default tool and stops it being dragged; shows the replacement.
  void HideDefualtItem();
  /// Hides the default tool's picture and reveals the alternative tool.
  void ShowPlugerTool();
  /// The decline button: the offer closes for this level.
  void NoThanks();
  /// Pulses the two cards for as long as the panel's object is active. Start it on the panel.
  tf::Sequence StartBtnsEffect();
  /// Starts StartBtnsEffect (for wiring).
  void PulseCards();

  /// Shown when a tool's video closes before its end.
  static constexpr const char* NotWatchedText = "Watch the whole video to get this tool!";

  void OnEnable() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Grant(int i);
  tf::Sequence TellIfNotGranted();
  tf::WiredEvent onComp;
  /// A tool's video was asked for and its reward has not come.
  bool awaitingReward = false;
  /// That video covers the game now (a pause with the app still in the foreground).
  bool videoCovering = false;
  friend struct ItemSelectionPanelFields;
};
