// A raster is reduced only along axes on which all its lines are alike, and the reduced raster,
// stretched back over the original, reads the same texel everywhere.

#include "platform/render/repeated_axes.h"

#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace tf {
namespace {

using PixelAt = std::function<std::uint32_t(int x, int y)>;

// Builds a 32-bit surface by asking the function for each texel. In this format the top byte of
// the value is alpha and the low byte red, whatever the machine's byte order. The caller owns the
// surface and frees it.
SDL_Surface* Make(int w, int h, const PixelAt& at) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  // Rows are found by the pitch, which counts bytes and may be more than four times the width, so
  // the offset is added to a byte pointer before the cast.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] = at(x, y);
  return s;
}

// Reads a texel the way Make writes it, so values compare as plain integers; x and y must lie
// inside the surface.
std::uint32_t Texel(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
}

TEST(RepeatedAxesTest, KeepsAFewTexelsOnlyAlongAxesWhoseLinesAreAllAlike) {
  constexpr int W = 60, H = 40;
  constexpr std::uint32_t Paper = 0xFFEEF3F8, Ink = 0xFFE3EAF2;
  struct Case {
    std::string name;
    int w, h;
    PixelAt at;
    PixelSize expected;
    // What the reduced raster reads; the original where null.
    PixelAt drawn = nullptr;
  };
  // The rasteriser's canvas edge: its last row and column partly covered.
  const PixelAt edged = [](int x, int y) { return x == W - 1 || y == H - 1 ? 0x80000000u | (Paper & 0xFFFFFF) : Paper; };
  // The two axes are judged apart: stripes that vary with x keep all 60 columns while their 40
  // equal rows shrink. The partly covered edges keep the colour bits and lower only the alpha,
  // from 0xFF to 0x80 or 0x40, which is what sets them apart from an edge that counts as content.
  const Case cases[] = {
      {"one colour", W, H, [](int, int) { return Paper; }, {RepeatedAxisTexels, RepeatedAxisTexels}},
      {"vertical stripes", W, H, [](int x, int) { return x % 20 < 10 ? Paper : Ink; }, {W, RepeatedAxisTexels}},
      {"top-to-bottom gradient", W, H, [](int, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y * 6); },
       {RepeatedAxisTexels, H}},
      {"one texel differs, in the last corner", W, H, [](int x, int y) { return x == W - 1 && y == H - 1 ? Ink : Paper; },
       {W, H}},
      {"a diagonal", W, H, [](int x, int y) { return x == y ? Ink : Paper; }, {W, H}},
      {"one colour to a partly covered edge, drawn whole", W, H, edged, {RepeatedAxisTexels, RepeatedAxisTexels},
       [](int, int) { return Paper; }},
      {"stripes to a partly covered bottom edge", W, H,
       [](int x, int y) { return (x % 20 < 10 ? Paper : Ink) & (y == H - 1 ? 0x40FFFFFFu : 0xFFFFFFFFu); },
       {W, RepeatedAxisTexels}, [](int x, int) { return x % 20 < 10 ? Paper : Ink; }},
      {"an edge of another colour is content", W, H, [](int x, int) { return x == W - 1 ? Ink : Paper; },
       {W, RepeatedAxisTexels}},
      {"an edge more opaque than the line before it is content", W, H,
       [](int, int y) { return y == H - 1 ? Paper : 0x80000000u | (Paper & 0xFFFFFF); }, {RepeatedAxisTexels, H}},
      {"already as small as it gets", RepeatedAxisTexels, 8, [](int, int) { return Paper; }, {RepeatedAxisTexels, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* original = Make(c.w, c.h, c.at);
    const PixelSize size = RepeatedAxesSize(original);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
    // The size measured above is handed on as it is, also where it equals the original's; a
    // separate surface is still expected, as both are freed below.
    SDL_Surface* reduced = CollapseRepeatedAxes(original, size);
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(reduced->format->format, original->format->format);
    // Nearest sampling of the reduced raster stretched over the original's size.
    int wrong = 0;
    // Integer division picks the reduced texel, so an axis left at full size maps each index to
    // itself, and the last index, 59 of 60, still falls inside a shorter axis.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        if (Texel(reduced, x * size.width / c.w, y * size.height / c.h) != (c.drawn ? c.drawn(x, y) : c.at(x, y)))
          ++wrong;
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(reduced);
    SDL_FreeSurface(original);
  }
}

}  // namespace
}  // namespace tf
