#pragma once
// MonetizationDebugger: an invisible "Use Logs" button over the bottom-right fifth of the
// screen's width and quarter of its height. Five presses within the ten seconds the object
// lives switch SDK logs on for good (toast "Logs Enabled", stored "UseLogs" = 1).

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "sdk/core/gui_button.h"

namespace Monetization {

class MonetizationDebugger : public tf::Behaviour {
 public:
  int logsCount = 0;
  /// Fractions of the screen's width and height.
  float width = 0.2f;
  float height = 0.25f;
  /// Pixels, origin top left; set when the debugger is created.
  GuiRect bottomRight;
  tf::Color transparent{1, 1, 1, 0};

  void Awake() override;
  void Start() override;
  void OnGUI() override;
};

}  // namespace Monetization
