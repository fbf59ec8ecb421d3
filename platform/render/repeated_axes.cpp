#include "platform/render/repeated_axes.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tf {
namespace {

const std::uint32_t* Row(const SDL_Surface* pixels, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch);
}

// The rasteriser rounds the canvas up to whole pixels, so its last row and column are only
// partly covered: the same colours as the line before, at no more alpha. Such an edge does not
// keep a line from repeating; it is drawn whole, as the top and left edges are.
bool EdgeOf(std::uint32_t edge, std::uint32_t inner, std::uint32_t alpha) {
  return (edge & ~alpha) == (inner & ~alpha) && (edge & alpha) <= (inner & alpha);
}

// Most images differ between their first rows, so both scans usually stop early.
bool RowsAlike(const SDL_Surface* pixels) {
  const std::size_t bytes = static_cast<std::size_t>(pixels->w) * 4;
  const std::uint32_t* first = Row(pixels, 0);
  for (int y = 1; y + 1 < pixels->h; ++y)
    if (std::memcmp(Row(pixels, y), first, bytes) != 0) return false;
  const std::uint32_t* last = Row(pixels, pixels->h - 1);
  for (int x = 0; x < pixels->w; ++x)
    if (!EdgeOf(last[x], first[x], pixels->format->Amask)) return false;
  return true;
}

bool ColumnsAlike(const SDL_Surface* pixels) {
  for (int y = 0; y < pixels->h; ++y) {
    const std::uint32_t* row = Row(pixels, y);
    if (!std::all_of(row + 1, row + pixels->w - 1, [&](std::uint32_t p) { return p == row[0]; }) ||
        !EdgeOf(row[pixels->w - 1], row[0], pixels->format->Amask))
      return false;
  }
  return true;
}

}  // namespace

PixelSize RepeatedAxesSize(const SDL_Surface* pixels) {
  const PixelSize own{pixels->w, pixels->h};
  if (pixels->format->BytesPerPixel != 4 || SDL_MUSTLOCK(pixels)) return own;
  PixelSize size = own;
  if (own.height > RepeatedAxisTexels && RowsAlike(pixels)) size.height = RepeatedAxisTexels;
  if (own.width > RepeatedAxisTexels && ColumnsAlike(pixels)) size.width = RepeatedAxisTexels;
  return size;
}

SDL_Surface* CollapseRepeatedAxes(const SDL_Surface* pixels, PixelSize size) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, pixels->format->format);
  if (!out) return nullptr;
  // Along a repeated axis every line is the first one.
  const bool rowsAlike = size.height < pixels->h, columnsAlike = size.width < pixels->w;
  for (int y = 0; y < size.height; ++y) {
    const std::uint32_t* from = Row(pixels, rowsAlike ? 0 : y);
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
    if (columnsAlike)
      std::fill(to, to + size.width, from[0]);
    else
      std::copy(from, from + size.width, to);
  }
  return out;
}

}  // namespace tf
