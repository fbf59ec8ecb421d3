#pragma once
// Material: a texture, a tint and named texture offsets ("_MainTex") that scroll the texture
// across whatever draws with it. A renderer draws with a shared material, loaded once per
// content path, until something asks for its own instance (Renderer::material()), after which
// changes to it touch only that renderer.
//
// Content form, content/materials/<name>.json: {"texture": "sprites/fx/arrow.svg", "color": "#FFFFFF"}

#include <map>
#include <string>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace tf {

class Texture;

class Material {
 public:
  static constexpr const char* MainTex = "_MainTex";

  Material() = default;
  Material(std::string name, Texture* texture, Color color = Color::White());

  /// The shared material of content/<path>, cached; nullptr and one error line when missing or
  /// malformed. Main thread.
  static Material* Load(const std::string& path);
  /// Forgets every material Load made; pointers to them dangle after (see Sprite::UnloadAll).
  static void UnloadAll();

  const std::string& name() const { return name_; }
  Texture* mainTexture() const { return texture_; }
  void SetMainTexture(Texture* texture) { texture_ = texture; }
  Color color = Color::White();

  /// Offset of the named texture in texture widths; (0, 0) for a name never set.
  Vector2 GetTextureOffset(const std::string& name) const;
  void SetTextureOffset(const std::string& name, Vector2 offset) { offsets_[name] = offset; }
  Vector2 mainTextureOffset() const { return GetTextureOffset(MainTex); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(MainTex, offset); }

 private:
  std::string name_;
  Texture* texture_ = nullptr;
  std::map<std::string, Vector2> offsets_;
};

/// Material fields are content paths ("materials/arrow.json") or null.
template <>
struct FieldCodec<Material*> {
  static bool Read(const nlohmann::json& j, Material*& v, ReadContext& ctx);
  static void Write(Material* const& v, nlohmann::json& j) { j = v ? nlohmann::json(v->name()) : nullptr; }
  static void Copy(Material* const& from, Material*& to, CloneContext&) { to = from; }
};

}  // namespace tf
