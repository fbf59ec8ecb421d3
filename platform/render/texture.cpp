#include "platform/render/texture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/render/graphics.h"
#include "platform/render/repeated_axes.h"
#include "platform/render/svg_size.h"

namespace tf {
namespace {

struct Cache {
  std::unordered_map<std::string, std::unique_ptr<Texture>> loaded;
  std::uint64_t rasterisations = 0;
  std::size_t budget = Texture::DefaultResidentBudget;
  // The target frame in which the last scene replaced the one before it: what was last drawn
  // then or earlier belongs to a scene that is gone, and need not wait out the idle frames.
  std::uint64_t sceneReplacedAtFrame = 0;
  bool listening = false;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::size_t BytesOf(PixelSize p) { return static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4; }

}  // namespace

Texture::Texture(std::string name, Vector2 size) : name_(std::move(name)), size_(size) {}

Texture::~Texture() {
  Release();
  if (surface_) SDL_FreeSurface(surface_);
}

bool Texture::Uploaded() const { return texture_ && generation_ == Graphics::generation() && Graphics::IsOpen(); }

void Texture::Release() {
  // A texture of a closed target was destroyed with its renderer.
  if (Uploaded()) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

SDL_Texture* Texture::UploadSurface(SDL_Surface* pixels) {
  Release();
  texture_ = SDL_CreateTextureFromSurface(Graphics::sdl(), pixels);
  generation_ = Graphics::generation();
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  return texture_;
}

SDL_Texture* Texture::Upload(Vector2 drawn) {
  if (!Graphics::IsOpen()) return nullptr;
  lastDrawnFrame_ = Graphics::frame();
  if (surface_) return Uploaded() ? texture_ : UploadSurface(surface_);
  if (file_.empty() || unreadable_) return nullptr;
  const bool uploaded = Uploaded();
  const PixelSize wanted = info_.kind == ImageKind::Bitmap
                               ? PixelSize{static_cast<int>(size_.x), static_cast<int>(size_.y)}
                               : RasterSizeFor(size_, drawn, uploaded ? asked_ : PixelSize{}, MaxSvgSide);
  // One colour looks the same however large it is drawn.
  if (uploaded && (wanted == asked_ || flat_)) return texture_;
  // The old pixels go first, so a raster that grows never shares memory with the one it replaces.
  Release();
  SDL_Surface* pixels = RasteriseImageFile(file_, info_, wanted);
  ++TheCache().rasterisations;
  if (!pixels) {
    // Logged once: a file that cannot be read now will not be read on the next frame either.
    unreadable_ = true;
    return nullptr;
  }
  asked_ = wanted;
  pixels_ = {pixels->w, pixels->h};
  if (const PixelSize reduced = RepeatedAxesSize(pixels); reduced != pixels_) {
    if (SDL_Surface* collapsed = CollapseRepeatedAxes(pixels, reduced)) {
      flat_ = reduced.width < pixels_.width && reduced.height < pixels_.height;
      SDL_FreeSurface(pixels);
      pixels = collapsed;
    }
  }
  if (!UploadSurface(pixels)) {
    Debug::LogError("Texture: cannot upload " + file_ + " at " + std::to_string(pixels->w) + " x " +
                    std::to_string(pixels->h) + " pixels: " + SDL_GetError());
    unreadable_ = true;
  }
  uploadedPixels_ = {pixels->w, pixels->h};
  // The upload holds the pixels now; the file makes them again if the target is reopened.
  SDL_FreeSurface(pixels);
  KeepWithinBudget(this);
  return texture_;
}

void Texture::KeepWithinBudget(const Texture* drawing) {
  Cache& cache = TheCache();
  std::size_t total = residentBytes();
  if (total <= cache.budget) return;
  const std::uint64_t now = Graphics::frame();
  const bool sceneReplaced = cache.sceneReplacedAtFrame < now;
  std::vector<Texture*> idle;
  for (auto& [path, texture] : cache.loaded)
    if (texture && texture.get() != drawing && texture->Uploaded() &&
        (texture->lastDrawnFrame_ + IdleFramesBeforeRelease <= now ||
         (sceneReplaced && texture->lastDrawnFrame_ <= cache.sceneReplacedAtFrame)))
      idle.push_back(texture.get());
  std::sort(idle.begin(), idle.end(), [](const Texture* a, const Texture* b) { return a->lastDrawnFrame_ < b->lastDrawnFrame_; });
  for (Texture* t : idle) {
    if (total <= cache.budget) break;
    total -= BytesOf(t->uploadedPixels_);
    t->Release();
  }
}

std::uint64_t Texture::rasterisations() { return TheCache().rasterisations; }

std::size_t Texture::residentBytes() {
  std::size_t total = 0;
  for (const auto& [path, texture] : TheCache().loaded)
    if (texture && texture->Uploaded()) total += BytesOf(texture->uploadedPixels_);
  return total;
}

void Texture::SetResidentBudget(std::size_t bytes) { TheCache().budget = bytes; }

Texture* Texture::Load(const std::string& path) {
  auto& cache = TheCache().loaded;
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  if (!TheCache().listening) {
    TheCache().listening = true;
    SceneManager::AddSceneLoadedListener([](Scene&) { TheCache().sceneReplacedAtFrame = Graphics::frame(); });
  }
  const std::string file = (Application::contentPath() / path).string();
  // The error code keeps a name the file system refuses (too long, say) a refused image rather
  // than an exception out of the content loader.
  std::error_code error;
  std::optional<ImageFileInfo> info;
  if (!Resources::IsContentPath(path))
    Debug::LogError("Texture: \"" + path + "\" is not a path inside the content folder");
  else if (!std::filesystem::is_regular_file(file, error))
    Debug::LogError("Texture: no image at " + file);
  else
    info = ReadImageFileInfo(file);
  if (!info) return (cache[path] = nullptr).get();
  std::unique_ptr<Texture> texture(new Texture(path, info->size));
  texture->file_ = file;
  texture->info_ = *info;
  return (cache[path] = std::move(texture)).get();
}

std::unique_ptr<Texture> Texture::FromSurface(std::string name, SDL_Surface* surface) {
  std::unique_ptr<Texture> texture(new Texture(std::move(name), {static_cast<float>(surface->w), static_cast<float>(surface->h)}));
  texture->surface_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  texture->pixels_ = texture->uploadedPixels_ = {surface->w, surface->h};
  SDL_FreeSurface(surface);
  return texture;
}

void Texture::UnloadAll() { TheCache().loaded.clear(); }

}  // namespace tf
