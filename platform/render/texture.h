#pragma once
// Texture: an image loaded from content (SVG or PNG) kept as pixels in memory and uploaded to
// the current Graphics target on first draw (again after the target is reopened).
//
// SVG files are rasterised at twice their intrinsic size so sprites stay crisp on the 1080-wide
// logical screen; size() still reports the intrinsic size, which is what pixels-per-unit use.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/math.h"

struct SDL_Surface;
struct SDL_Texture;

namespace tf {

class Texture {
 public:
  /// Takes ownership of `surface` (any format); `size` is the intrinsic size it stands for.
  Texture(std::string name, SDL_Surface* surface, Vector2 size);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// The texture at content/<path>, cached for the life of the process (sprites and materials
  /// keep pointers to it); nullptr and one error line when it is missing or unreadable (logged
  /// once per path). Main thread.
  static Texture* Load(const std::string& path);
  /// A texture made from pixels; the caller owns it.
  static std::unique_ptr<Texture> FromSurface(std::string name, SDL_Surface* surface);

  const std::string& name() const { return name_; }
  /// Intrinsic size in image units (SVG user units or PNG pixels).
  Vector2 size() const { return size_; }
  int pixelWidth() const;
  int pixelHeight() const;
  SDL_Surface* surface() const { return surface_; }
  /// The uploaded texture for the open target, or null when nothing is open.
  SDL_Texture* Upload();

 private:
  std::string name_;
  SDL_Surface* surface_ = nullptr;
  Vector2 size_;
  SDL_Texture* texture_ = nullptr;
  std::uint64_t generation_ = 0;
};

}  // namespace tf
