/*
 * Ties sprite-shape profiles to JSON content. A field that points at a profile is read from a
 * resource path, or null for none, and loaded through Resources; the registration at the end binds
 * the profile's own members to their content keys.
 */
#include "platform/render/sprite_shape_profile.h"

#include "platform/engine/resources.h"
#include "platform/engine/type_registry.h"
#include "platform/render/sprite.h"

namespace tf {

bool FieldCodec<const SpriteShapeProfile*>::Read(const nlohmann::json& j, const SpriteShapeProfile*& v,
                                                 ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return ctx.Fail("expected a sprite-shape profile resource path such as \"SpriteShapes/Hair\"");
  std::string path = j.get<std::string>();
  // Existence is asked first so that a missing path and a resource that does not load as a profile
  // give different errors; `v` keeps its old value on either.
  if (!Resources::Exists(path)) return ctx.Fail("expected a sprite-shape profile: no resource \"" + path + "\"");
  const SpriteShapeProfile* profile = Resources::Load<SpriteShapeProfile>(path);
  if (!profile) return ctx.Fail("expected \"" + path + "\" to be a valid SpriteShapeProfile");
  v = profile;
  return true;
}

TF_REGISTER(SpriteShapeProfile) {
  type.Base<ScriptableObject>()
      .Field("fillTexture", &SpriteShapeProfile::fillTexture)
      .Field("fillColor", &SpriteShapeProfile::fillColor)
      .Field("edgeSprites", &SpriteShapeProfile::edgeSprites)
      .Field("edgeWidth", &SpriteShapeProfile::edgeWidth)
      .Field("edgeColor", &SpriteShapeProfile::edgeColor);
}

}  // namespace tf
