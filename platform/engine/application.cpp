#include "platform/engine/application.h"

#include "platform/engine/lifecycle.h"

namespace tf {

void Application::NotifyFocus(bool focused) {
  focused_ = focused;
  Lifecycle::ForEachActive([&](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void Application::NotifyPause(bool paused) {
  paused_ = paused;
  Lifecycle::ForEachActive([&](Behaviour& b) { b.OnApplicationPause(paused); });
}

}  // namespace tf
