/*
 * Finds an image's size and, separately, produces its pixels, so layout can know sizes long before
 * anything is drawn. ReadImageFileInfo picks the route by extension: SVG text and PNG headers are
 * parsed without decoding, while other formats are decoded in full and thrown away. The info it
 * returns goes back into RasteriseImageFile, where its kind decides between drawing an SVG at the
 * requested size and loading a bitmap at its own. Nothing is cached between the calls, so each
 * opens the file again.
 */
#include "platform/render/image_file.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/debug.h"
#include "platform/render/svg_size.h"

namespace tf {
namespace {

std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<ImageFileInfo> SvgInfo(const std::string& file) {
  std::optional<Vector2> declared = SvgDeclaredSize(ReadAll(file));
  // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
  if (!declared || !(declared->x > 0) || !(declared->y > 0)) {
    Debug::LogError("Texture: " + file + ": expected an <svg> root with a width and height or a viewBox");
    return std::nullopt;
  }
  // The rasteriser would allocate the whole declared canvas, so a huge one is refused before
  // anything can draw it.
  if (declared->x > MaxSvgSide || declared->y > MaxSvgSide) {
    Debug::LogError("Texture: " + file + ": declares " + std::to_string(static_cast<long long>(declared->x)) + " x " +
                    std::to_string(static_cast<long long>(declared->y)) + " pixels; a sprite may be at most " +
                    std::to_string(static_cast<int>(MaxSvgSide)) + " on a side");
    return std::nullopt;
  }
  return ImageFileInfo{ImageKind::Svg, *declared};
}

// A PNG's size is in its first chunk, so its pixels need not be decoded to lay it out.
std::optional<Vector2> PngHeaderSize(const std::string& file) {
  static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes reach just past the height: signature at 0, chunk length at 8, chunk type at 12,
  // width at 16, height at 20. A shorter file fails the read and yields nullopt.
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  if (!std::equal(std::begin(Signature), std::end(Signature), head.begin())) return std::nullopt;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return std::nullopt;
  // PNG integers are big-endian: bytes 00 00 02 1C give 2 * 256 + 28 = 540. Each byte is widened
  // before shifting, so a high top byte cannot run into a sign bit.
  auto word = [&](int at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) | (std::uint32_t{head[at + 2]} << 8) |
           std::uint32_t{head[at + 3]};
  };
  const std::uint32_t w = word(16), h = word(20);
  // Up to 2^24 a float holds every whole number, so the conversion below is exact.
  if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) return std::nullopt;
  return Vector2{static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

std::optional<ImageFileInfo> ReadImageFileInfo(const std::string& file) {
  const std::string extension = std::filesystem::path(file).extension().string();
  if (extension == ".svg") return SvgInfo(file);
  if (extension == ".png") {
    // PngHeaderSize fails silently; the single error line is logged here.
    if (std::optional<Vector2> size = PngHeaderSize(file)) return ImageFileInfo{ImageKind::Bitmap, *size};
    Debug::LogError("Texture: cannot read " + file + ": not a PNG with a header");
    return std::nullopt;
  }
  SDL_Surface* pixels = IMG_Load(file.c_str());
  if (!pixels) {
    Debug::LogError("Texture: cannot read " + file + ": " + IMG_GetError());
    return std::nullopt;
  }
  ImageFileInfo info{ImageKind::Bitmap, {static_cast<float>(pixels->w), static_cast<float>(pixels->h)}};
  SDL_FreeSurface(pixels);
  return info;
}

SDL_Surface* RasteriseImageFile(const std::string& file, const ImageFileInfo& info, PixelSize size) {
  SDL_Surface* pixels = nullptr;
  if (info.kind == ImageKind::Svg) {
    const std::string text = ReadAll(file);
    // The stream reads straight from `text` without copying it, so `text` must outlive `rw`. The
    // SVG loader leaves the stream open, hence the explicit close.
    if (SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))) {
      // At least 1 on each side, because SDL_image takes 0 as a request to choose that side
      // itself.
      pixels = IMG_LoadSizedSVG_RW(rw, std::max(1, size.width), std::max(1, size.height));
      SDL_RWclose(rw);
    }
  } else {
    pixels = IMG_Load(file.c_str());
  }
  if (!pixels) Debug::LogError("Texture: cannot read " + file + ": " + IMG_GetError());
  return pixels;
}

}  // namespace tf
