#pragma once
// ItemSelectionPanel: a level's offer of premium tools, each for a rewarded video. A granted
// tool replaces the default one; the decline button closes the offer for this level.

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

 private:
  void Grant(int i);
  tf::WiredEvent onComp;
  friend struct ItemSelectionPanelFields;
};
