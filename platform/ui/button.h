#pragma once
// Button: a pressable control that fires `onClick` (content-wired calls, then code listeners)
// when released over itself after a press, while interactable.

#include <functional>
#include <vector>

#include "platform/engine/wired_event.h"
#include "platform/ui/selectable.h"

namespace tf {

class Button : public Selectable {
 public:
  WiredEvent onClick;

  /// Adds a code listener called after the wired calls. Main thread.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  /// Removes the code listeners and the wired calls.
  void RemoveAllListeners() {
    listeners_.clear();
    onClick.RemoveAllListeners();
  }
  void OnPointerClick(const PointerEventData&) override;
  /// Fires the click as if pressed, selecting the button in the event system (does nothing
  /// while not interactable).
  void Press();

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace tf
