/*
 * Checks how large a raster is chosen for an image and how the drawn size is worked out from a
 * mesh. The sizing tests give RasterSizeFor the natural, drawn and held sizes with 4096 as the
 * cap, first as single calls and then as a chain in which each result is the next call's held
 * size. The span test stands apart and needs only corners and indices.
 */
#include "platform/render/raster_size.h"

#include <gtest/gtest.h>

#include "platform/render/graphics.h"

namespace tf {
namespace {

TEST(RasterSizeTest, ARasterIsMadeAtTheDrawnSizeAndGrowsOnlyWellPastIt) {
  // The axis with the larger scale wins and the image keeps its proportions: 300 x 90 of a 200 x
  // 100 image scales by 1.5 and 0.9, so 300 x 150 is expected. Growth leaves a quarter to spare,
  // 400 x 200 giving 500 x 250.
  const struct {
    const char* what;
    Vector2 natural, drawn;
    PixelSize held, expected;
  } cases[] = {
      {"first draw: the drawn size", {200, 100}, {300, 150}, {}, {300, 150}},
      {"first draw smaller than the image", {200, 100}, {150, 75}, {}, {150, 75}},
      {"a stretched draw covers both axes", {200, 100}, {300, 90}, {}, {300, 150}},
      {"nothing known: the image's own size", {200, 100}, {0, 0}, {}, {200, 100}},
      {"a speck still gets enough to pop in from", {400, 200}, {4, 2}, {}, {128, 64}},
      {"a small image is not blown up to the floor", {40, 20}, {4, 2}, {}, {40, 20}},
      {"a huge draw stops at the cap", {2000, 1000}, {20000, 10000}, {}, {4096, 2048}},
      {"slightly larger than held: kept", {200, 100}, {320, 160}, {300, 150}, {300, 150}},
      {"smaller than held: kept", {200, 100}, {100, 50}, {300, 150}, {300, 150}},
      {"well past held: room to grow", {200, 100}, {400, 200}, {300, 150}, {500, 250}},
      {"growth stops at the cap", {2000, 1000}, {4000, 2000}, {3000, 1500}, {4096, 2048}},
      {"held at the cap: kept however large", {2000, 1000}, {9000, 4500}, {4096, 2048}, {4096, 2048}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RasterSizeFor(c.natural, c.drawn, c.held, 4096), c.expected) << c.what;
}

TEST(RasterSizeTest, AScaleTweenIsRasterisedAFewTimesNotEveryFrame) {
  const Vector2 natural{300, 300};
  PixelSize held;
  int made = 0;
  for (int frame = 0; frame <= 60; ++frame) {
    // The side runs from 15 at frame 0 to 360 at frame 60.
    const float side = 300 * (0.05f + 1.15f * frame / 60);  // a pop-in that overshoots
    PixelSize next = RasterSizeFor(natural, {side, side}, held, 4096);
    if (next != held) ++made;
    held = next;
    // The held raster may lag behind the drawn side, but by no more than the tolerance factor.
    EXPECT_GE(held.width * RasterGrowthTolerance, side) << "frame " << frame << " would be drawn blurred";
  }
  EXPECT_LE(made, 5);
}

Vertex2D At(float x, float y, float u, float v) { return {{x, y}, Color::White(), {u, v}}; }

TEST(RasterSizeTest, TheDrawnSpanIsHowFarTheWholeTextureStretches) {
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  const struct {
    const char* what;
    Vertex2D corners[4];
    Vector2 span;
  } cases[] = {
      {"a quad of the whole texture", {At(0, 0, 0, 0), At(200, 0, 1, 0), At(200, 100, 1, 1), At(0, 100, 0, 1)}, {200, 100}},
      {"turned a quarter", {At(0, 0, 0, 0), At(0, 200, 1, 0), At(-100, 200, 1, 1), At(-100, 0, 0, 1)}, {200, 100}},
      {"half the texture drawn", {At(0, 0, 0, 0), At(100, 0, 0.5f, 0), At(100, 100, 0.5f, 1), At(0, 100, 0, 1)}, {200, 100}},
      {"mirrored", {At(0, 0, 1, 0), At(200, 0, 0, 0), At(200, 100, 0, 1), At(0, 100, 1, 1)}, {200, 100}},
      {"one texel stretched: no area", {At(0, 0, 0.5f, 0.5f), At(200, 0, 0.5f, 0.5f), At(200, 100, 0.5f, 0.5f), At(0, 100, 0.5f, 0.5f)}, {0, 0}},
  };
  for (const auto& c : cases) {
    // Half the texture over 100 units means 200 for the whole of it; corners that all share one
    // texel give no such ratio, so zero is expected.
    Vector2 span = DrawnTextureSpan(c.corners, 4, quad, 6);
    EXPECT_NEAR(span.x, c.span.x, 1e-3f) << c.what;
    EXPECT_NEAR(span.y, c.span.y, 1e-3f) << c.what;
  }
}

}  // namespace
}  // namespace tf
