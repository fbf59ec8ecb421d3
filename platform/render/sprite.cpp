/*
 * Loads sprites by path, each covering its whole texture, and keeps them in a cache that owns
 * them. Load and the field reader hand out plain pointers into that cache, valid until UnloadAll.
 */
#include "platform/render/sprite.h"

#include <memory>
#include <unordered_map>

#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace tf {

Sprite::Sprite(std::string path, Texture* texture, SpriteRect rect, Vector2 pivot, float pixelsPerUnit)
    : path_(std::move(path)), texture_(texture), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

namespace {
std::unordered_map<std::string, std::unique_ptr<Sprite>>& Loaded() {
  static std::unordered_map<std::string, std::unique_ptr<Sprite>> cache;
  return cache;
}
}  // namespace

void Sprite::UnloadAll() {
  // Sprites go before textures because they hold plain pointers to them.
  Loaded().clear();
  Material::UnloadAll();
  Texture::UnloadAll();
}

const Sprite* Sprite::Load(const std::string& path) {
  auto& cache = Loaded();
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  // Textures live for the process, so the sprites over them can too.
  Texture* texture = Texture::Load(path);
  // A failure is not cached, so the next Load of this path asks for the texture again.
  if (!texture) return nullptr;
  Vector2 size = texture->size();
  auto sprite = std::make_unique<Sprite>(path, texture, SpriteRect{0, 0, size.x, size.y});
  // The map may move its entries' storage as it grows, but the sprite is held by unique_ptr, so
  // its address stays the same.
  return (cache[path] = std::move(sprite)).get();
}

void Sprite::UV(float out[4]) const {
  Vector2 size = texture_->size();
  // A 50 by 100 rect at x 50 of a 200 by 100 texture gives 0.25, 0, 0.5, 1.
  out[0] = rect_.x / size.x;
  out[1] = rect_.y / size.y;
  out[2] = (rect_.x + rect_.w) / size.x;
  out[3] = (rect_.y + rect_.h) / size.y;
}

bool FieldCodec<const Sprite*>::Read(const nlohmann::json& j, const Sprite*& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return ctx.Fail("expected a sprite path such as \"sprites/ui/panel.svg\"");
  v = Sprite::Load(j.get<std::string>());
  return true;
}

}  // namespace tf
