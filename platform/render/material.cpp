/*
 * Builds materials from JSON files and shares one instance per content path. Load answers from a
 * process-wide cache, and on a miss checks the path, parses the file and stores the result;
 * material fields read through FieldCodec go the same way, so equal paths give the same object.
 * The cache owns the materials, and callers hold plain pointers that last until UnloadAll.
 */
#include "platform/render/material.h"

#include <memory>
#include <unordered_map>

#include "platform/engine/application.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/debug.h"
#include "platform/engine/resources.h"
#include "platform/render/texture.h"

namespace tf {

Material::Material(std::string name, Texture* texture, Color color)
    : color(color), name_(std::move(name)), texture_(texture) {}

Vector2 Material::GetTextureOffset(const std::string& name) const {
  auto it = offsets_.find(name);
  return it == offsets_.end() ? Vector2{} : it->second;
}

namespace {
// A null entry marks a path that failed to load.
std::unordered_map<std::string, std::unique_ptr<Material>>& Loaded() {
  static std::unordered_map<std::string, std::unique_ptr<Material>> cache;
  return cache;
}
}  // namespace

void Material::UnloadAll() { Loaded().clear(); }

Material* Material::Load(const std::string& path) {
  auto& cache = Loaded();
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  if (!Resources::IsContentPath(path)) {
    Debug::LogError("Material: \"" + path + "\" is not a path inside the content folder");
    // Caching the failure means later requests for this path return null without logging again,
    // until UnloadAll.
    return cache[path] = nullptr, nullptr;
  }
  std::string file = (Application::contentPath() / path).string();
  nlohmann::json doc = ContentLoader::ReadJsonFile(file);
  if (doc.is_discarded() || !doc.is_object()) {
    if (!doc.is_discarded()) Debug::LogError(file + ": expected an object with \"texture\" and \"color\"");
    return cache[path] = nullptr, nullptr;
  }
  auto material = std::make_unique<Material>(path, nullptr);
  ReadContext ctx(file);
  if (doc.contains("texture") && doc["texture"].is_string()) material->texture_ = Texture::Load(doc["texture"]);
  if (doc.contains("color")) {
    auto scope = ctx.Enter("color");
    FieldCodec<Color>::Read(doc["color"], material->color, ctx);
  }
  // A bad colour is reported but does not reject the material, which is still cached and returned.
  for (const std::string& error : ctx.errors()) Debug::LogError(error);
  return (cache[path] = std::move(material)).get();
}

// A non-string value fails and leaves `v` untouched. A path that cannot be loaded sets `v` to null
// yet still returns true.
bool FieldCodec<Material*>::Read(const nlohmann::json& j, Material*& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return ctx.Fail("expected a material path such as \"materials/arrow.json\"");
  v = Material::Load(j.get<std::string>());
  return true;
}

}  // namespace tf
