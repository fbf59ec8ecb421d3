#pragma once
// Scrollbar: a track (its own rectangle) with a handle whose share of the track is `size` and
// whose place is `value` (0..1). Dragging the handle or pressing the track moves the value;
// setting the value moves the handle and tells the listeners (a scroll view follows).

#include <functional>
#include <vector>

#include "platform/ui/selectable.h"

namespace tf {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
 public:
  float value = 0;
  float size = 0.2f;
  ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
  /// The handle, a child of the track (or of a sliding area inside it).
  Ref<RectTransform> handleRect;

  /// Sets the value (clamped to 0..1), places the handle and calls the listeners when it changed.
  void SetValue(float v);
  /// Sets the value without calling listeners (a scroll view syncing its bar).
  void SetValueWithoutNotify(float v);
  /// Adds a listener for value changes (new value 0..1). Main thread.
  void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

  void Start() override { PlaceHandle(); }
  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 private:
  void PlaceHandle();
  float ValueAt(Vector2 screen) const;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace tf
