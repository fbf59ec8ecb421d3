#pragma once
// ScrollRect: a scroll view. Its `content` slides inside its `viewport` (its own rectangle when
// none is given) when dragged, never past the content's edges; a linked scroll bar shows and
// sets the position. normalizedPosition 1 shows the top (or left) end of the content, 0 the other.
// The mouse wheel over the view scrolls it too, eased over a few frames rather than in jumps, and
// a vertical drag let go while moving glides on and slows down, as a phone's list does; a new
// press on the view stops the glide.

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
  /// Share of a glide's speed left after one second; 0 stops dead at the release.
  float decelerationRate = 0.135f;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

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
  // Vertical speed of the finger while dragging, then of the glide; screen pixels per second,
  // positive when the content moves up.
  float velocity_ = 0;
  bool dragging_ = false;
};

}  // namespace tf
