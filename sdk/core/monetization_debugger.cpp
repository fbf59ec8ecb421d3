/*
 * Places a transparent button in a screen corner, counts its presses and turns on SDK logs at the
 * fifth. Awake fixes the rectangle that OnGUI uses.
 */
#include "sdk/core/monetization_debugger.h"

#include "platform/engine/camera.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"
#include "sdk/core/monetization_constants.h"

namespace Monetization {

constexpr float Lifetime = 10.0f;
constexpr int PressesToEnable = 5;

void MonetizationDebugger::Awake() {
  const float w = static_cast<float>(tf::Screen::width());
  const float h = static_cast<float>(tf::Screen::height());
  // On a 1000 by 2000 screen the defaults give x 800, y 1500, width 200 and height 500.
  bottomRight = {(1 - width) * w, (1 - height) * h, width * w, height * h};
}

void MonetizationDebugger::Start() { tf::Destroy(&gameObject(), Lifetime); }

void MonetizationDebugger::OnGUI() {
  if (!GuiButtons::Current().Button(bottomRight, "Use Logs", transparent)) return;
  // The engine console is always on in this build, so enabling the SDK's logs is all there is.
  if (++logsCount == PressesToEnable) MonetizationConstants::EnableLogs();
}

TF_REGISTER(MonetizationDebugger) {
  type.Base<tf::Behaviour>()
      .Field("logsCount", &MonetizationDebugger::logsCount)
      .Field("width", &MonetizationDebugger::width)
      .Field("height", &MonetizationDebugger::height)
      .Field("transparent", &MonetizationDebugger::transparent);
}

}  // namespace Monetization
