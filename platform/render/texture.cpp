#include "platform/render/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/resources.h"
#include "platform/render/graphics.h"
#include "platform/render/svg_size.h"

namespace tf {
namespace {

struct Cache {
  std::unordered_map<std::string, std::unique_ptr<Texture>> loaded;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

SDL_Surface* LoadSvg(const std::string& file, Vector2& size) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<Vector2> declared = SvgDeclaredSize(text);
  if (!declared || !(declared->x > 0) || !(declared->y > 0)) {
    Debug::LogError("Texture: " + file + ": expected an <svg> root with a width and height or a viewBox");
    return nullptr;
  }
  if (declared->x > MaxSvgSide || declared->y > MaxSvgSide) {
    Debug::LogError("Texture: " + file + ": declares " + std::to_string(static_cast<long long>(declared->x)) + " x " +
                    std::to_string(static_cast<long long>(declared->y)) + " pixels; a sprite may be at most " +
                    std::to_string(static_cast<int>(MaxSvgSide)) + " on a side");
    return nullptr;
  }
  size = *declared;
  // Twice the declared size keeps edges crisp when a sprite is drawn larger, within the cap.
  const int w = static_cast<int>(std::min(MaxSvgSide, declared->x * 2)), h = static_cast<int>(std::min(MaxSvgSide, declared->y * 2));
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* sized = IMG_LoadSizedSVG_RW(rw, std::max(1, w), std::max(1, h));
  SDL_RWclose(rw);
  return sized;
}

}  // namespace

Texture::Texture(std::string name, SDL_Surface* surface, Vector2 size) : name_(std::move(name)), size_(size) {
  surface_ = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (surface) SDL_FreeSurface(surface);
}

Texture::~Texture() {
  // A texture of a closed target was destroyed with its renderer.
  if (texture_ && generation_ == Graphics::generation() && Graphics::IsOpen()) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
}

int Texture::pixelWidth() const { return surface_ ? surface_->w : 0; }
int Texture::pixelHeight() const { return surface_ ? surface_->h : 0; }

SDL_Texture* Texture::Upload() {
  if (!Graphics::IsOpen() || !surface_) return nullptr;
  if (texture_ && generation_ == Graphics::generation()) return texture_;
  texture_ = SDL_CreateTextureFromSurface(Graphics::sdl(), surface_);
  generation_ = Graphics::generation();
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  return texture_;
}

Texture* Texture::Load(const std::string& path) {
  auto& cache = TheCache().loaded;
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  std::string file = (Application::contentPath() / path).string();
  SDL_Surface* surface = nullptr;
  Vector2 size;
  std::string extension = std::filesystem::path(path).extension().string();
  // The error code keeps a name the file system refuses (too long, say) a refused image rather
  // than an exception out of the content loader.
  std::error_code error;
  const bool isFile = std::filesystem::is_regular_file(file, error);
  if (!Resources::IsContentPath(path)) {
    Debug::LogError("Texture: \"" + path + "\" is not a path inside the content folder");
  } else if (!isFile) {
    Debug::LogError("Texture: no image at " + file);
  } else if (extension == ".svg") {
    surface = LoadSvg(file, size);
  } else {
    surface = IMG_Load(file.c_str());
    if (surface) size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  }
  if (!surface) {
    if (isFile) Debug::LogError("Texture: cannot read " + file + ": " + IMG_GetError());
    cache[path] = nullptr;
    return nullptr;
  }
  auto texture = std::make_unique<Texture>(path, surface, size);
  Texture* raw = texture.get();
  cache[path] = std::move(texture);
  return raw;
}

std::unique_ptr<Texture> Texture::FromSurface(std::string name, SDL_Surface* surface) {
  Vector2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  return std::make_unique<Texture>(std::move(name), surface, size);
}

}  // namespace tf
