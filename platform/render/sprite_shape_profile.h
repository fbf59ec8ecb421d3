#pragma once
// SpriteShapeProfile: how a sprite shape looks, shared by every shape that names it. A data asset,
// content/Resources/<path>.json:
//
//   {"type": "SpriteShapeProfile", "fillTexture": "sprites/levels/hair/scalp.svg",
//    "fillColor": "#F6C9A8", "edgeSprites": ["sprites/levels/hair/strand.svg"],
//    "edgeWidth": 0.4, "edgeColor": "#FFFFFF"}

#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/engine/scriptable_object.h"

namespace tf {

class Sprite;

class SpriteShapeProfile : public ScriptableObject {
 public:
  /// Stretched once over the fill; none fills with fillColor alone.
  const Sprite* fillTexture = nullptr;
  Color fillColor = Color::White();
  /// Drawn in turn along the edge, each as long as its aspect ratio gives at edgeWidth; none
  /// draws a band of edgeColor.
  std::vector<const Sprite*> edgeSprites;
  /// World units across the edge at a point of height 1; 0 draws no edge.
  float edgeWidth = 0.2f;
  /// Tints the edge sprites (or colours the plain band).
  Color edgeColor = Color::White();
};

/// Profile fields are resource paths ("SpriteShapes/Hair") or null; a path with no profile is
/// a content error naming the field.
template <>
struct FieldCodec<const SpriteShapeProfile*> {
  static bool Read(const nlohmann::json& j, const SpriteShapeProfile*& v, ReadContext& ctx);
  static void Write(const SpriteShapeProfile* const& v, nlohmann::json& j) {
    j = v ? nlohmann::json(v->name()) : nullptr;
  }
  static void Copy(const SpriteShapeProfile* const& from, const SpriteShapeProfile*& to, CloneContext&) { to = from; }
};

}  // namespace tf
