#pragma once
// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale. Sprites are
// loaded by content path ("sprites/ear/bud.svg") and shared; content fields name them by path.
// Loading one reads only its image's size, so layout, colliders and bounds never wait for
// pixels; the pixels are made when something first draws it.

#include <string>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace tf {

class Texture;

struct SpriteRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class Sprite {
 public:
  /// The sprite covering the whole image at content/<path>, cached; nullptr and one error line
  /// when the image is missing. Main thread.
  static const Sprite* Load(const std::string& path);
  /// Forgets every sprite Load made, with the textures and materials loaded for content; their
  /// pointers dangle after, so only with no scene or asset left that holds one (cold-load tests
  /// and benchmarks). Main thread.
  static void UnloadAll();
  /// A sprite over part of `texture` (image units, top-left origin); the caller owns it.
  Sprite(std::string path, Texture* texture, SpriteRect rect, Vector2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100);

  const std::string& path() const { return path_; }
  Texture* texture() const { return texture_; }
  /// Region of the texture in image units, top-left origin.
  const SpriteRect& rect() const { return rect_; }
  /// Pivot in 0..1 of the rect, bottom-left origin.
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// World size at scale 1.
  Vector2 worldSize() const { return {rect_.w / pixelsPerUnit_, rect_.h / pixelsPerUnit_}; }
  /// Texture coordinates (u0, v0, u1, v1) of the rect.
  void UV(float out[4]) const;

 private:
  std::string path_;
  Texture* texture_;
  SpriteRect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

/// Sprite fields are content paths, or null for none. A missing image logs an error and leaves
/// the field empty without failing the load, as a missing resource does elsewhere.
template <>
struct FieldCodec<const Sprite*> {
  static bool Read(const nlohmann::json& j, const Sprite*& v, ReadContext& ctx);
  static void Write(const Sprite* const& v, nlohmann::json& j) { j = v ? nlohmann::json(v->path()) : nullptr; }
  static void Copy(const Sprite* const& from, const Sprite*& to, CloneContext&) { to = from; }
};

}  // namespace tf
