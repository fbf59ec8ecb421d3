#pragma once
// Image files of content (SVG, PNG and whatever else SDL_image reads): their size without their
// pixels, and their pixels when something draws them.

#include <optional>
#include <string>

#include "platform/engine/math.h"
#include "platform/render/raster_size.h"

struct SDL_Surface;

namespace tf {

enum class ImageKind { Svg, Bitmap };

struct ImageFileInfo {
  ImageKind kind = ImageKind::Bitmap;
  /// Image units: an SVG's declared size, a bitmap's pixels.
  Vector2 size;
};

/// What `file` declares about itself, read from its head (an SVG's root element, a PNG's
/// header; other formats are decoded once and dropped); nullopt and one error line naming the
/// file when it cannot be read or declares no usable size. Main thread.
std::optional<ImageFileInfo> ReadImageFileInfo(const std::string& file);

/// The pixels of `file`: an SVG drawn into `size` pixels, a bitmap at its own size. The caller
/// owns the surface; null and one error line when the file cannot be read.
SDL_Surface* RasteriseImageFile(const std::string& file, const ImageFileInfo& info, PixelSize size);

}  // namespace tf
