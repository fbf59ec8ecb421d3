#pragma once
// ScrollRect: a scroll view. Its `content` slides inside its `viewport` (its own rectangle when
// none is given) when dragged, never past the content's edges; a linked scroll bar shows and
// sets the position. normalizedPosition 1 shows the top (or left) end of the content, 0 the other.
// The mouse wheel over the view scrolls it too, eased over a few frames rather than in jumps.

#include "platform/engine/object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace tf {

class Scrollbar;

class ScrollRect : public Behaviour, public PointerHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  Ref<Scrollbar> verticalScrollbar;
  Ref<Scrollbar> horizontalScrollbar;
  /// Canvas units one wheel notch scrolls.
  float wheelStep = 160;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  bool HandlesDrag() const override { return true; }
  void OnDrag(const PointerEventData& e) override;

  /// 1 at the top of the content, 0 at the bottom; 1 when the content fits.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  /// 0 at the left of the content, 1 at the right.
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);

 private:
  UIRect ViewRect() const;
  float Scale() const;
  void SyncBars();
  void ScrollVerticallyBy(float pixels);
  // Wheel travel not yet applied, screen pixels (positive towards the top of the content).
  float wheelPending_ = 0;
};

}  // namespace tf
