/*
 * Keeps a value from 0 to 1 and a handle on the track in step. PlaceHandle turns value and size
 * into the handle's anchors, and ValueAt does the reverse for a pointer position. Presses and
 * drags end in SetValue, which calls the listeners on a change; SetValueWithoutNotify is the
 * silent way for a caller that is itself a listener.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"

namespace tf {

void Scrollbar::SetValueWithoutNotify(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  PlaceHandle();
}

void Scrollbar::SetValue(float v) {
  float before = value;
  SetValueWithoutNotify(v);
  // Compared after clamping, so asking for 1.5 while at 1 calls nobody.
  if (value == before) return;
  // Iterates over a copy, so a listener may add another one without upsetting the loop.
  auto listeners = listeners_;
  for (auto& l : listeners) l(value);
}

void Scrollbar::PlaceHandle() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  float s = std::clamp(size, 0.0f, 1.0f);
  bool reversed = direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
  float v = reversed ? 1 - value : value;
  // The handle's low edge travels only the part of the track it leaves free: size 0.2 and value
  // 0.5 give 0.4 to 0.6.
  float lo = v * (1 - s), hi = lo + s;
  bool vertical = direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom;
  if (vertical) {
    handle->anchorMin = {0, lo};
    handle->anchorMax = {1, hi};
  } else {
    handle->anchorMin = {lo, 0};
    handle->anchorMax = {hi, 1};
  }
  // With no extra size or offset the handle fills exactly the area between its anchors.
  handle->sizeDelta = {0, 0};
  handle->anchoredPosition = {0, 0};
}

float Scrollbar::ValueAt(Vector2 p) const {
  UIRect track = RectTransform::Of(gameObject()).ScreenRect();
  bool vertical = direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom;
  float length = vertical ? track.height : track.width;
  float handle = length * std::clamp(size, 0.0f, 1.0f);
  float travel = length - handle;
  // A handle as long as the track cannot move, so the value stays and nothing is divided by zero.
  if (travel <= 0) return value;
  // Half the handle is taken off so that its middle goes under the pointer: on a track of 200 with
  // a handle of 40, a press at 100 gives 80/160 = 0.5.
  float along = (vertical ? p.y - track.y : p.x - track.x) - handle * 0.5f;
  float v = std::clamp(along / travel, 0.0f, 1.0f);
  bool reversed = direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
  return reversed ? 1 - v : v;
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (interactable) SetValue(ValueAt(e.position));
}

void Scrollbar::OnDrag(const PointerEventData& e) {
  if (interactable) SetValue(ValueAt(e.position));
}

TF_REGISTER_ENUM(ScrollbarDirection, {"LeftToRight", ScrollbarDirection::LeftToRight},
                 {"RightToLeft", ScrollbarDirection::RightToLeft}, {"BottomToTop", ScrollbarDirection::BottomToTop},
                 {"TopToBottom", ScrollbarDirection::TopToBottom});

TF_REGISTER(Scrollbar) {
  type.Base<Selectable>()
      .Field("value", &Scrollbar::value)
      .Field("size", &Scrollbar::size)
      .Field("direction", &Scrollbar::direction)
      .Field("handleRect", &Scrollbar::handleRect)
      .Operation("SetValue", &Scrollbar::SetValue);
}

}  // namespace tf
