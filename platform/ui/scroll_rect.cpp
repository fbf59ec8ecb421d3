/*
 * Turns drags, wheel notches, glides and scroll bar changes into shifts of the content's
 * anchoredPosition. The scroll position is not stored: it is worked out from where the screen
 * rectangles of content and view lie, and the setters move the content by the distance to the
 * wanted edge. The wheel and the glide go through ScrollVerticallyBy, while drags call the setters
 * directly. The setters end in SyncBars, which writes the linked bars without notifying them;
 * otherwise the bars' listeners would call the setters again.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/input/input.h"
#include "platform/ui/scrollbar.h"

namespace tf {

UIRect ScrollRect::ViewRect() const {
  return viewport ? viewport->ScreenRect() : RectTransform::Of(gameObject()).ScreenRect();
}

// Screen pixels per canvas unit. ScreenRect is in pixels but anchoredPosition is in canvas units,
// so the setters divide their shift by this.
float ScrollRect::Scale() const {
  Canvas* c = gameObject().GetComponentInParent<Canvas>();
  return c ? c->scaleFactor() : 1;
}

void ScrollRect::Start() {
  // The bar keeps its listeners for good, so the callback holds a Ref and tests it before use
  // instead of capturing a bare pointer.
  if (Scrollbar* bar = verticalScrollbar.get())
    bar->AddListener([self = Ref<ScrollRect>(this)](float v) {
      if (self) self->SetVerticalNormalizedPosition(v);
    });
  if (Scrollbar* bar = horizontalScrollbar.get())
    bar->AddListener([self = Ref<ScrollRect>(this)](float v) {
      if (self) self->SetHorizontalNormalizedPosition(v);
    });
  // Start with the linked bar's position: content usually authors the bar, not the list.
  if (Scrollbar* bar = verticalScrollbar.get()) SetVerticalNormalizedPosition(bar->value);
  if (Scrollbar* bar = horizontalScrollbar.get()) SetHorizontalNormalizedPosition(bar->value);
}

void ScrollRect::Update() {
  const PointerSample& pointer = EventSystem::pointer();
  if (pointer.pressed && ViewRect().Contains(pointer.position)) velocity_ = 0;
  // During a drag velocity_ only records the finger's speed; the content already follows the
  // finger, so applying it here would move it twice.
  if (!dragging_ && velocity_ != 0) {
    const float dt = Time::unscaledDeltaTime();
    ScrollVerticallyBy(-velocity_ * dt);
    // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a glide
    // of 1000 pixels per second is down to 135 after one second.
    velocity_ *= std::pow(decelerationRate, dt);
    // The decay alone never reaches zero, so a crawl below 10 pixels per second ends the glide.
    if (std::abs(velocity_) < 10) velocity_ = 0;
  }
  const float notches = Input::mouseScrollDelta().y;
  // Notches add up, so quick turns of the wheel travel further; one notch of 160 units at scale 2
  // adds 320 pixels.
  if (notches != 0 && vertical && ViewRect().Contains(EventSystem::pointer().position))
    wheelPending_ += notches * wheelStep * Scale();
  if (wheelPending_ == 0) return;
  // Most of what is left each frame, at the same pace at any frame rate; the last pixel at once.
  float step = wheelPending_ * (1 - std::exp(-15 * Time::unscaledDeltaTime()));
  if (std::abs(wheelPending_) < 1) step = wheelPending_;
  // Taken off before scrolling, because ScrollVerticallyBy clears wheelPending_ at an end;
  // subtracting afterwards would leave a negative rest that scrolls back.
  wheelPending_ -= step;
  ScrollVerticallyBy(step);
}

// Picks up size and position changes that the frame's updates made without going through the
// setters.
void ScrollRect::LateUpdate() { SyncBars(); }

// Positive pixels move the view towards the content's top. With 600 pixels hidden and 200 of them
// above the view, a step of 50 leaves 150 above and sets the position to 1 - 150/600 = 0.75.
void ScrollRect::ScrollVerticallyBy(float pixels) {
  if (!content) return;
  UIRect view = ViewRect(), c = content->ScreenRect();
  float hidden = c.height - view.height;
  // Content that fits has nowhere to go, and the division by hidden below needs it above zero.
  if (hidden <= 0) {
    wheelPending_ = velocity_ = 0;
    return;
  }
  float below = (c.y + c.height) - (view.y + view.height) - pixels;
  // At an end the rest of the wheel's travel and of a glide is dropped, so turning back responds at once.
  if (below <= 0 || below >= hidden) wheelPending_ = velocity_ = 0;
  SetVerticalNormalizedPosition(1 - std::clamp(below, 0.0f, hidden) / hidden);
}

float ScrollRect::verticalNormalizedPosition() const {
  if (!content) return 1;
  UIRect view = ViewRect(), c = content->ScreenRect();
  float hidden = c.height - view.height;
  if (hidden <= 0) return 1;
  float below = (c.y + c.height) - (view.y + view.height);  // how far the top sticks out above
  return std::clamp(1 - below / hidden, 0.0f, 1.0f);
}

// Shifts by the difference between wanted and present top edge, so the content's anchors and pivot
// need not be known. For a view from 100 to 500 and content 1000 high, 0.25 wants the top at 500 +
// 0.75 * 600 = 950. With content that fits, hidden is 0 and the tops are aligned whatever the
// value.
void ScrollRect::SetVerticalNormalizedPosition(float value) {
  if (!content) return;
  UIRect view = ViewRect(), c = content->ScreenRect();
  float hidden = std::max(0.0f, c.height - view.height);
  float wantTop = view.y + view.height + (1 - std::clamp(value, 0.0f, 1.0f)) * hidden;
  content->anchoredPosition.y += (wantTop - (c.y + c.height)) / Scale();
  SyncBars();
}

float ScrollRect::horizontalNormalizedPosition() const {
  if (!content) return 0;
  UIRect view = ViewRect(), c = content->ScreenRect();
  float hidden = c.width - view.width;
  if (hidden <= 0) return 0;
  return std::clamp((view.x - c.x) / hidden, 0.0f, 1.0f);
}

// Works on left edges: 0 aligns them, and 1 puts the content's left edge the whole hidden width to
// the left of the view's.
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  if (!content) return;
  UIRect view = ViewRect(), c = content->ScreenRect();
  float hidden = std::max(0.0f, c.width - view.width);
  float wantLeft = view.x - std::clamp(value, 0.0f, 1.0f) * hidden;
  content->anchoredPosition.x += (wantLeft - c.x) / Scale();
  SyncBars();
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
  dragging_ = true;
  velocity_ = 0;
}

// velocity_ is kept, and Update takes it over as the glide's starting speed.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!content) return;
  // Smoothed over the last few frames, so one uneven frame at the release sets no odd speed.
  if (const float dt = Time::unscaledDeltaTime(); vertical && dt > 0)
    velocity_ = decelerationRate > 0 ? 0.5f * velocity_ + 0.5f * (e.delta.y / dt) : 0;
  UIRect view = ViewRect(), c = content->ScreenRect();
  if (vertical && c.height > view.height) {
    float hidden = c.height - view.height;
    float below = (c.y + c.height) - (view.y + view.height) + e.delta.y;
    SetVerticalNormalizedPosition(1 - std::clamp(below, 0.0f, hidden) / hidden);
  }
  if (horizontal && c.width > view.width) {
    float hidden = c.width - view.width;
    // How far the content sticks out to the left; dragging to the right brings it back in and so
    // lowers it.
    float left = (view.x - c.x) - e.delta.x;
    SetHorizontalNormalizedPosition(std::clamp(left, 0.0f, hidden) / hidden);
  }
}

void ScrollRect::SyncBars() {
  if (!content) return;
  UIRect view = ViewRect(), c = content->ScreenRect();
  if (Scrollbar* bar = verticalScrollbar.get()) {
    // The bar's size must be set before its value, since SetValueWithoutNotify places the handle
    // using both. A view of 400 over content of 1000 gives a handle of 0.4.
    bar->size = c.height > 0 ? std::clamp(view.height / c.height, 0.0f, 1.0f) : 1;
    bar->SetValueWithoutNotify(verticalNormalizedPosition());
  }
  if (Scrollbar* bar = horizontalScrollbar.get()) {
    bar->size = c.width > 0 ? std::clamp(view.width / c.width, 0.0f, 1.0f) : 1;
    bar->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
}

TF_REGISTER(ScrollRect) {
  type.Base<Behaviour>()
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("verticalScrollbar", &ScrollRect::verticalScrollbar)
      .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
      .Field("wheelStep", &ScrollRect::wheelStep)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}

}  // namespace tf
