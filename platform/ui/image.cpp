#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/type_registry.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"

namespace tf {
namespace {

// Where a ray from the rectangle's centre at `angle` (radians, counter-clockwise from +x)
// leaves the rectangle.
Vector2 EdgePoint(const UIRect& r, float angle) {
  Vector2 c = r.center();
  float dx = std::cos(angle), dy = std::sin(angle);
  float hx = r.width * 0.5f, hy = r.height * 0.5f;
  float tx = std::abs(dx) > 1e-6f ? hx / std::abs(dx) : 1e9f;
  float ty = std::abs(dy) > 1e-6f ? hy / std::abs(dy) : 1e9f;
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

void Image::Draw(const UIRect& full) {
  UIRect rect = full;
  if (preserveAspect && sprite && sprite->rect().h > 0 && rect.height > 0) {
    float aspect = sprite->rect().w / sprite->rect().h;
    if (rect.width / rect.height > aspect) {
      float w = rect.height * aspect;
      rect.x += (rect.width - w) * 0.5f;
      rect.width = w;
    } else {
      float h = rect.width / aspect;
      rect.y += (rect.height - h) * 0.5f;
      rect.height = h;
    }
  }
  Color tint = drawColor();
  float amount = type == ImageType::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
  if (amount <= 0) return;
  if (amount < 1 && fillMethod == FillMethod::Radial360) return DrawRadial(rect, amount);

  float uv[4] = {0, 0, 1, 1};
  if (sprite) sprite->UV(uv);
  UIRect shown = rect;
  if (amount < 1) {
    // Cut the rectangle and its texture range together so the sprite is revealed, not squeezed.
    if (fillMethod == FillMethod::Horizontal) {
      shown.width = rect.width * amount;
      float du = (uv[2] - uv[0]) * amount;
      if (fillOrigin == OriginRight) {
        shown.x = rect.x + rect.width - shown.width;
        uv[0] = uv[2] - du;
      } else {
        uv[2] = uv[0] + du;
      }
    } else {
      shown.height = rect.height * amount;
      float dv = (uv[3] - uv[1]) * amount;
      if (fillOrigin == OriginTop) {
        shown.y = rect.y + rect.height - shown.height;
        uv[3] = uv[1] + dv;
      } else {
        uv[1] = uv[3] - dv;
      }
    }
  }
  if (!sprite) {
    Canvas* c = rectTransform().canvas();
    float radius = cornerRadius * (c ? c->scaleFactor() : 1);
    float top = Screen::height() - (shown.y + shown.height);
    Graphics::FillRoundedRect(shown.x, top, shown.width, shown.height, amount < 1 ? 0 : radius, tint);
    return;
  }
  Vector2 corners[4];
  DrawCorners(shown, corners);
  Graphics::DrawQuad(sprite->texture(), corners, uv, tint);
}

void Image::DrawRadial(const UIRect& rect, float amount) {
  // The sweep starts at the origin edge and turns clockwise (screen y up) unless told otherwise.
  static constexpr float starts[4] = {-Pi / 2, 0, Pi / 2, Pi};
  float start = starts[std::clamp(fillOrigin, 0, 3)];
  float sweep = 2 * Pi * amount * (fillClockwise ? -1 : 1);

  // Sample the sweep at its ends and at every rectangle corner it passes, so each piece of the
  // outline lies on one edge and the fan covers the rectangle exactly.
  float cornerAngle = std::atan2(rect.height, rect.width);
  const float corners[4] = {cornerAngle, Pi - cornerAngle, Pi + cornerAngle, 2 * Pi - cornerAngle};
  std::vector<float> angles{start};
  for (int turn = -2; turn <= 2; ++turn)
    for (float c : corners) {
      float a = c + turn * 2 * Pi;
      float along = (a - start) / sweep;
      if (along > 0 && along < 1) angles.push_back(a);
    }
  angles.push_back(start + sweep);
  std::sort(angles.begin() + 1, angles.end() - 1,
            [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });

  float uv[4] = {0, 0, 1, 1};
  if (sprite) sprite->UV(uv);
  auto vertex = [&](Vector2 p) {
    float s = rect.width > 0 ? (p.x - rect.x) / rect.width : 0;
    float t = rect.height > 0 ? 1 - (p.y - rect.y) / rect.height : 0;
    return Vertex2D{Graphics::ToDraw(p), drawColor(), {uv[0] + (uv[2] - uv[0]) * s, uv[1] + (uv[3] - uv[1]) * t}};
  };
  std::vector<Vertex2D> v;
  Vertex2D centre = vertex(rect.center());
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    v.push_back(centre);
    v.push_back(vertex(EdgePoint(rect, angles[i])));
    v.push_back(vertex(EdgePoint(rect, angles[i + 1])));
  }
  Graphics::DrawTriangles(sprite ? sprite->texture() : nullptr, v.data(), static_cast<int>(v.size()));
}

TF_REGISTER_ENUM(ImageType, {"Simple", ImageType::Simple}, {"Filled", ImageType::Filled});
TF_REGISTER_ENUM(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                 {"Radial360", FillMethod::Radial360});

TF_REGISTER(Image) {
  type.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      // Content names a component by "type", so an image's own kind is read as "imageType".
      .Field("imageType", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace tf
