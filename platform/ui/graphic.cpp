/*
 * Supplies the tinted colour and the drawing corners for visible UI elements.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/camera.h"
#include "platform/engine/type_registry.h"

namespace tf {

Color Graphic::drawColor() const {
  return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a};
}

void Graphic::DrawCorners(const UIRect& r, Vector2 out[4]) {
  // Screen y grows upwards and drawing y downwards: at height 1080, a rectangle with y 100 and
  // height 50 gets top 930 and bottom 980.
  float top = Screen::height() - (r.y + r.height), bottom = Screen::height() - r.y;
  out[0] = {r.x, top};
  out[1] = {r.x + r.width, top};
  out[2] = {r.x + r.width, bottom};
  out[3] = {r.x, bottom};
}

TF_REGISTER(Graphic) {
  type.Base<Behaviour>().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace tf
