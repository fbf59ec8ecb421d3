#pragma once
// Texture: an image to draw, uploaded to the current Graphics target on first draw (again after
// the target is reopened).
//
// A texture made from pixels (text, labels, tests) keeps them. A texture of an image file knows
// only its size until something draws it: its pixels are made then, at the size it covers on
// the target (an SVG is rasterised to that size, a bitmap decoded at its own), uploaded, and
// not kept beside the upload; where all its rows (or columns) are alike, as in stripes, bands
// or one flat colour, the upload keeps only a few of them, stretched when drawn. It is made
// again only when drawn well past that size (never when it is one colour), or after
// the target is reopened or its upload was released (long undrawn, or not drawn since the scene
// that drew it was replaced) to keep file images within the resident budget. size() is always
// the image's own size, which is what pixels-per-unit use.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/render/image_file.h"
#include "platform/render/raster_size.h"

struct SDL_Surface;
struct SDL_Texture;

namespace tf {

class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// The image at content/<path>, cached for the life of the process (sprites and materials
  /// keep pointers to it); reads only its declared size. nullptr and one error line when it is
  /// missing or declares no usable size (logged once per path). Main thread.
  static Texture* Load(const std::string& path);
  /// A texture of `surface` (any format), which it takes; the caller owns the texture.
  static std::unique_ptr<Texture> FromSurface(std::string name, SDL_Surface* surface);
  /// Forgets every texture Load made; pointers to them dangle after, so only with nothing left
  /// that draws one (cold-load tests and benchmarks). Main thread.
  static void UnloadAll();

  const std::string& name() const { return name_; }
  /// Intrinsic size in image units (SVG user units or bitmap pixels).
  Vector2 size() const { return size_; }
  /// Size of the pixels last made (a file image's raster, before repeated lines are dropped
  /// from its upload): 0 x 0 until it is first drawn.
  int pixelWidth() const { return pixels_.width; }
  int pixelHeight() const { return pixels_.height; }
  /// The pixels of a texture made from a surface; null for a file image.
  SDL_Surface* surface() const { return surface_; }
  /// The texture uploaded to the open target, with pixels for `drawn` target pixels across the
  /// whole image (zero: its own size); null when nothing is open or its file cannot be read.
  SDL_Texture* Upload(Vector2 drawn);

  /// File images rasterised or decoded so far in this process.
  static std::uint64_t rasterisations();
  /// Bytes of file-image pixels uploaded to the open target now (as uploaded, so an image of
  /// stripes or one colour counts the few lines it keeps).
  static std::size_t residentBytes();
  /// When uploads of file images pass `bytes`, the least recently drawn of those not drawn for
  /// IdleFramesBeforeRelease frames, or not since the last scene load, are released (made again
  /// when next drawn).
  static void SetResidentBudget(std::size_t bytes);
  /// Frames an image must go undrawn before it may be released: a flipbook or a blinking
  /// sprite keeps its pixels however far past the budget, what a finished level left goes.
  static constexpr std::uint64_t IdleFramesBeforeRelease = 120;
  /// The budget in force at start-up: room for a level's sprites and the game's own screens in
  /// a phone-sized window. A scene's sprites are drawn every frame and never released; what a
  /// level left behind goes first.
  static constexpr std::size_t DefaultResidentBudget = std::size_t{12} << 20;

 private:
  Texture(std::string name, Vector2 size);
  bool Uploaded() const;
  void Release();
  SDL_Texture* UploadSurface(SDL_Surface* pixels);
  static void KeepWithinBudget(const Texture* drawing);

  std::string name_;
  Vector2 size_;
  // A file image's source; empty for a texture made from a surface.
  std::string file_;
  ImageFileInfo info_;
  // Set once its pixels could not be made or uploaded, so a broken file is not retried every frame.
  bool unreadable_ = false;
  SDL_Surface* surface_ = nullptr;
  PixelSize pixels_;
  // The size the pixels were made for, which the rasteriser may round: what later draws are
  // measured against, so a rounded raster is not made again every frame.
  PixelSize asked_;
  // What the upload holds: the raster, or fewer texels of it along an axis on which all its
  // lines are alike.
  PixelSize uploadedPixels_;
  // Its raster was one colour, so it is never made again for being drawn larger.
  bool flat_ = false;
  SDL_Texture* texture_ = nullptr;
  std::uint64_t generation_ = 0;
  std::uint64_t lastDrawnFrame_ = 0;
};

}  // namespace tf
