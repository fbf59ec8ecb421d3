/*
 * Each function builds a tween from the component as target, a getter and setter on one of its
 * fields, an end value and a duration, and hands them to Tweens, which does the stepping. No state
 * is kept here. The single-axis moves share AnchorAxis, so that only one coordinate is ever
 * written.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tf {
namespace {

// The accessors hold a plain pointer: a tween never calls them once its target is destroyed.

// One axis only; the other is read at every step so that it stays free for other movers.
Tween AnchorAxis(RectTransform& rect, int axis, float end, float duration) {
  // The lambdas outlive this call, so they hold the pointer and the axis by value; a reference to
  // `axis` would dangle.
  RectTransform* r = &rect;
  auto get = [r, axis] { return axis == 0 ? r->anchoredPosition.x : r->anchoredPosition.y; };
  // The conditional yields the field itself, so the assignment lands in it: axis 1 with v = 360
  // sets y to 360 and leaves x alone.
  auto set = [r, axis](float v) { (axis == 0 ? r->anchoredPosition.x : r->anchoredPosition.y) = v; };
  return Tweens::To<float>(Ref<Object>(r), get, set, end, duration);
}

}  // namespace

Tween UITweens::ToColor(Graphic& graphic, Color end, float duration) {
  Graphic* g = &graphic;
  return Tweens::To<Color>(Ref<Object>(g), [g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration);
}

Tween UITweens::Fade(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  return Tweens::ToAlpha(Ref<Object>(g), [g] { return g->color; }, [g](Color c) { g->color = c; }, alpha, duration);
}

Tween UITweens::FillAmount(Image& image, float end, float duration) {
  Image* i = &image;
  return Tweens::To<float>(Ref<Object>(i), [i] { return i->fillAmount; }, [i](float v) { i->fillAmount = v; }, end,
                           duration);
}

Tween UITweens::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
  RectTransform* r = &rect;
  // Every step writes both coordinates, so an AnchorPosX or AnchorPosY running on the same rect
  // would be overwritten.
  return Tweens::To<Vector2>(Ref<Object>(r), [r] { return r->anchoredPosition; },
                             [r](Vector2 v) { r->anchoredPosition = v; }, end, duration);
}

Tween UITweens::AnchorPosX(RectTransform& rect, float end, float duration) {
  return AnchorAxis(rect, 0, end, duration);
}

Tween UITweens::AnchorPosY(RectTransform& rect, float end, float duration) {
  return AnchorAxis(rect, 1, end, duration);
}

Tween UITweens::Typewriter(Text& text, std::string value, float duration) {
  Text* t = &text;
  return Tweens::Typewriter(Ref<Object>(t), [t](const std::string& shown) { t->text = shown; }, std::move(value),
                            duration, t->richText);
}

}  // namespace tf
