/*
 * Draws a polyline as a strip with one quad per segment of non-zero length. Draw converts the
 * points to drawing pixels, measures the running length at each, gives each point one offset
 * vector shared by the segments that meet there, and passes the quads to
 * Graphics::DrawQuadWrapped. Width, colour and texture all follow the running length, not the
 * point index, so unevenly spaced points still give an even gradient.
 */
#include "platform/render/line_renderer.h"

#include <string>

#include "platform/engine/debug.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"

namespace tf {

void LineRenderer::ReportOutside(int index) const {
  Debug::LogError("LineRenderer '" + name() + "': point " + std::to_string(index) + " is outside 0.." +
                  std::to_string(positionCount() - 1));
}

// Unlike SetPosition, a bad index is not logged here.
Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[index] : Vector3{};
}

void LineRenderer::Draw(const RenderView& view) {
  int n = positionCount();
  if (n < 2) return;
  // Kept between draws for their storage only: a level full of hairs draws dozens of lines a frame.
  thread_local std::vector<Vector2> points, normals;
  thread_local std::vector<float> along;
  points.resize(n);
  for (int i = 0; i < n; ++i) points[i] = view.ToDraw(useWorldSpace ? positions[i] : transform().TransformPoint(positions[i]));

  // Points (0,0), (30,40), (30,100) give 0, 50, 110. If all points coincide the total is 0, and
  // the return below keeps the later divisions by it from happening.
  along.assign(n, 0);
  for (int i = 1; i < n; ++i) along[i] = along[i - 1] + Vector2::Distance(points[i - 1], points[i]);
  float total = along.back();
  if (total <= 0) return;

  // One normal per point, the average of its segments' normals, so joints do not gape.
  normals.resize(n);
  for (int i = 0; i < n; ++i) {
    Vector2 in = i > 0 ? (points[i] - points[i - 1]).Normalized() : Vector2{};
    Vector2 out = i + 1 < n ? (points[i + 1] - points[i]).Normalized() : Vector2{};
    Vector2 d = (in + out).Normalized();
    // Where the line doubles straight back, the two directions cancel and leave no average, so one
    // segment's own direction is used.
    if (d == Vector2{}) d = out == Vector2{} ? in : out;
    Vector2 normal{-d.y, d.x};
    // Stretch the joint so the strip keeps its width across the bend, within reason.
    Vector2 segment = out == Vector2{} ? in : out;
    // This is the cosine of half the bend. A right-angle turn gives about 0.707 and a stretch of
    // 1.41; the 0.35 floor caps the spike of a sharp turn at about 2.86 times the width.
    float cosine = std::abs(Vector2::Dot(normal, Vector2{-segment.y, segment.x}));
    normals[i] = normal * (1.0f / std::max(cosine, 0.35f));
  }

  Material* material = activeMaterial();
  Texture* texture = material ? material->mainTexture() : nullptr;
  Vector2 offset = material ? material->mainTextureOffset() : Vector2{};
  Color tint = material ? material->color : Color::White();
  auto tinted = [&](Color c) { return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; };

  for (int i = 0; i + 1 < n; ++i) {
    float fa = along[i] / total, fb = along[i + 1] / total;
    // A repeated point adds no length, so its segment has no area to draw.
    if (along[i + 1] == along[i]) continue;
    // Half the width, since the strip extends to both sides: 0.1 units at 100 pixels per unit is 5
    // pixels each way.
    float wa = (startWidth + (endWidth - startWidth) * fa) * view.pixelsPerUnit * 0.5f;
    float wb = (startWidth + (endWidth - startWidth) * fb) * view.pixelsPerUnit * 0.5f;
    // Out along one side and back along the other, so u follows the line and v crosses it.
    // `colors` must keep the same order.
    Vector2 corners[4] = {points[i] + normals[i] * wa, points[i + 1] + normals[i + 1] * wb,
                          points[i + 1] - normals[i + 1] * wb, points[i] - normals[i] * wa};
    Color ca = tinted(Color::Lerp(startColor, endColor, fa)), cb = tinted(Color::Lerp(startColor, endColor, fb));
    Color colors[4] = {ca, cb, cb, ca};
    float ua, ub;
    if (textureMode == LineTextureMode::Tile) {
      // The texture repeats once per average width: at 10 pixels wide, a point 50 pixels along
      // gets u = 5. The 1 pixel minimum avoids dividing by zero for a line of no width.
      float width = std::max((startWidth + endWidth) * 0.5f * view.pixelsPerUnit, 1.0f);
      ua = along[i] / width;
      ub = along[i + 1] / width;
    } else {
      ua = fa;
      ub = fb;
    }
    Graphics::DrawQuadWrapped(texture, corners, ua + offset.x, offset.y, ub + offset.x, offset.y + 1, colors);
  }
}

TF_REGISTER_ENUM(LineTextureMode, {"Stretch", LineTextureMode::Stretch}, {"Tile", LineTextureMode::Tile});

TF_REGISTER(LineRenderer) {
  type.Base<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("textureMode", &LineRenderer::textureMode);
}

}  // namespace tf
