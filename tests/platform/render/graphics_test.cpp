// A textured quad that runs past the screen's edges, tiled or not, shows on the screen the
// texels its texture coordinates map there.

#include "platform/render/graphics.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "tests/platform/render/render_test_support.h"

namespace tf {
namespace {

class GraphicsTest : public testing::RenderTest {};

// Four columns by two rows of blocks, each its own colour, of texels about two pixels across as
// drawn below: as a sprite's raster is, near the size it is drawn at.
constexpr int Columns = 4, Rows = 2, BlockWidth = 160, BlockHeight = 530;
constexpr Pixel Blocks[Rows][Columns] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}},
                                         {{0, 255, 255, 255}, {255, 0, 255, 255}, {255, 255, 255, 255}, {128, 0, 0, 255}}};

TEST_F(GraphicsTest, AQuadRunningOffTheScreenShowsTheTexelsMappedToWhatIsSeen) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, Columns * BlockWidth, Rows * BlockHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < Rows; ++y)
    for (int x = 0; x < Columns; ++x) {
      const Pixel p = Blocks[y][x];
      const SDL_Rect block{x * BlockWidth, y * BlockHeight, BlockWidth, BlockHeight};
      SDL_FillRect(s, &block, SDL_MapRGBA(s->format, p.r, p.g, p.b, p.a));
    }
  auto texture = Texture::FromSurface("blocks", s);
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float left = -100, right = w + 100, top = -60, bottom = h + 140;
  const Vector2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  const Color white[4] = {Color::White(), Color::White(), Color::White(), Color::White()};
  struct Case {
    const char* name;
    float u0, v0, u1, v1;
  };
  for (const Case& c : {Case{"whole texture", 0, 0, 1, 1}, Case{"tiled from an offset", 0.5f, 0.25f, 2.5f, 1.25f}}) {
    SCOPED_TRACE(c.name);
    Graphics::Clear(Color::Black());
    Graphics::DrawQuadWrapped(texture.get(), corners, c.u0, c.v0, c.u1, c.v1, white);
    // Which block a pixel centre falls in, and how far (in pixels) it is from the block's edge.
    auto block = [](float p, float from, float to, float t0, float t1, int count, float& margin) {
      const float t = t0 + (p + 0.5f - from) / (to - from) * (t1 - t0);
      const float at = (t - std::floor(t)) * count;
      margin = std::min(at - std::floor(at), std::ceil(at) - at) * (to - from) / std::abs(t1 - t0) / count;
      return std::min(count - 1, static_cast<int>(at));
    };
    int checked = 0, wrong = 0;
    for (int y = 5; y < h; y += 41)
      for (int x = 3; x < w; x += 37) {
        float mx = 0, my = 0;
        const int column = block(static_cast<float>(x), left, right, c.u0, c.u1, Columns, mx);
        const int row = block(static_cast<float>(y), top, bottom, c.v0, c.v1, Rows, my);
        // The software target maps whole texels, so a pixel this near a block's edge may go either way.
        if (mx < 4 || my < 4) continue;
        ++checked;
        if (Graphics::ReadPixel(x, y) != Blocks[row][column]) ++wrong;
      }
    EXPECT_GT(checked, 800);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace tf
