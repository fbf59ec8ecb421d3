#include "platform/render/render_tweens.h"

#include "platform/render/sprite_renderer.h"

namespace tf {

// The accessors hold a plain pointer: a tween never calls them once its target is destroyed.

Tween RenderTweens::ToColor(SpriteRenderer& renderer, Color end, float duration) {
  SpriteRenderer* r = &renderer;
  return Tweens::To<Color>(Ref<Object>(r), [r] { return r->color; }, [r](Color c) { r->color = c; }, end, duration);
}

Tween RenderTweens::Fade(SpriteRenderer& renderer, float alpha, float duration) {
  SpriteRenderer* r = &renderer;
  return Tweens::ToAlpha(Ref<Object>(r), [r] { return r->color; }, [r](Color c) { r->color = c; }, alpha, duration);
}

}  // namespace tf
