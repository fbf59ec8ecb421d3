/*
 * Turns anchors, pivot, offset and size into a rectangle on the screen. ScreenRect climbs the
 * parents to the nearest canvas or the root, starts there with the whole screen, and applies
 * RectIn once per RectTransform on the way back down. Each step hands its rectangle and its pixels
 * per unit to the next. Nothing is cached, so a changed field shows in the next call.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/canvas.h"

namespace tf {

UIRect UIRect::Intersect(const UIRect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  // Rectangles that do not meet give a negative span, clamped to zero: x ranges 0..10 and 20..30
  // give x0 20, x1 10 and width 0.
  float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rect = object.GetComponent<RectTransform>()) return *rect;
  return *object.AddComponent<RectTransform>();
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

UIRect RectTransform::RectIn(const UIRect& parent, float parentScale, float& scaleOut) const {
  Vector3 local = transform().localScale();
  float minX = parent.x + anchorMin.x * parent.width, maxX = parent.x + anchorMax.x * parent.width;
  float minY = parent.y + anchorMin.y * parent.height, maxY = parent.y + anchorMax.y * parent.height;
  // With a parent 1000 wide at x 0, scale 2, anchors and pivot 0.5, size 100 and offset 50, w is
  // 200, px is 600 and the left edge lands at 500.
  float w = (maxX - minX) + sizeDelta.x * parentScale;
  float h = (maxY - minY) + sizeDelta.y * parentScale;
  float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x * parentScale;
  float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y * parentScale;
  // Scale about the pivot; children then scale with it.
  w *= local.x;
  h *= local.y;
  // Children get one scale for both axes, the mean: local scales 2 and 1 under a parent scale of 1
  // give 1.5.
  scaleOut = parentScale * (local.x + local.y) * 0.5f;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

namespace {
// The screen rectangle of `t` and its pixels per canvas unit: up to the canvas (or the top of
// the hierarchy) first, then laid out downwards on the way back, on the stack.
UIRect LayOut(const Transform* t, float& scale) {
  if (!t) {
    scale = 1;
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  }
  // The canvas ends the climb, so a RectTransform on the canvas object itself has no effect here.
  if (auto* c = t->gameObject().GetComponent<Canvas>()) {
    scale = c->scaleFactor();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  }
  UIRect rect = LayOut(t->parent(), scale);
  // An object without a RectTransform passes its parent's rectangle and scale through unchanged.
  if (auto* r = t->gameObject().GetComponent<RectTransform>()) {
    float next = scale;
    rect = r->RectIn(rect, scale, next);
    scale = next;
  }
  return rect;
}
}  // namespace

UIRect RectTransform::ScreenRect() const {
  float scale = 1;
  return LayOut(&transform(), scale);
}

Vector2 RectTransform::size() const {
  UIRect r = ScreenRect();
  Canvas* c = canvas();
  float s = c ? c->scaleFactor() : 1;
  return {r.width / s, r.height / s};
}

// The pivot is left alone: at a local scale of 1, any pivot gives exactly the parent's rectangle.
void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

TF_REGISTER(RectTransform) {
  type.Base<Component>()
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace tf
