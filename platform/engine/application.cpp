/*
 * Keeps the focus and pause state and passes its changes on to active behaviours and to pause
 * listeners.
 */
#include "platform/engine/application.h"

#include "platform/engine/lifecycle.h"

namespace tf {

void Application::NotifyFocus(bool focused) {
  focused_ = focused;
  Lifecycle::ForEachActive([&](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void Application::NotifyPause(bool paused, PauseCause cause) {
  // Both states are taken before the change: going to the background while already covered tells
  // the listeners but not the behaviours.
  const bool wasPaused = isPaused();
  const bool wasInBackground = pausedInBackground_;
  (cause == PauseCause::Background ? pausedInBackground_ : covered_) = paused;
  if (isPaused() != wasPaused) Lifecycle::ForEachActive([&](Behaviour& b) { b.OnApplicationPause(paused); });
  // Walks a copy, so a listener may add or remove listeners during the call.
  if (pausedInBackground_ != wasInBackground)
    for (auto& [id, listener] : std::vector(pauseListeners_)) listener(paused);
}

int Application::AddPauseListener(std::function<void(bool)> listener) {
  int id = nextPauseListener_++;
  pauseListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Application::RemovePauseListener(int id) {
  std::erase_if(pauseListeners_, [&](const auto& p) { return p.first == id; });
}

}  // namespace tf
