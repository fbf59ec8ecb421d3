/*
 * Draws sprites through the offscreen camera and reads pixels back to check placement, order,
 * tint, transform, materials and screenshots. A test places renderers in the world, runs a frame
 * so that they are drawn, then samples points chosen well inside or outside each sprite. A change
 * to a renderer is looked for only after a further Frames call, since the pixels read are those of
 * the last drawn frame.
 */
#include "platform/render/sprite_renderer.h"

#include <SDL2/SDL_image.h>

#include <filesystem>

#include "platform/engine/lifecycle.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/window_events.h"
#include "tests/platform/render/render_test_support.h"

namespace tf {
namespace {

class SpriteRendererTest : public testing::RenderTest {
 protected:
  // The renderer is given the sprite's address, so a test that makes its own sprite keeps it, and
  // the texture under it, alive while frames are drawn. A null sprite is allowed and is a case of
  // its own below.
  SpriteRenderer* Place(const char* name, const Sprite* sprite, Vector3 position, int order = 0) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->sortingOrder = order;
    return renderer;
  }
};

using testing::Blue;
using testing::Green;
using testing::Red;

TEST_F(SpriteRendererTest, SvgSpriteIsDrawnAtItsWorldPlaceAndFlipMirrorsIt) {
  // The fixture image is red on its left half, blue on its right; 100 units = 1 world unit.
  const Sprite* halves = Sprite::Load("sprites/test/halves.svg");
  ASSERT_NE(halves, nullptr);
  EXPECT_FLOAT_EQ(halves->worldSize().x, 1.0f);

  struct Case {
    bool flipX;
    Pixel left, right;
  } cases[] = {{false, Red, Blue}, {true, Blue, Red}};
  // One world unit wide and centred on x = 2, the sprite spans 1.5 to 2.5: 1.75 lies in its left
  // half, 2.25 in its right, and 2.75 is past its edge.
  SpriteRenderer* r = Place("halves", halves, {2, 1, 0});
  for (const Case& c : cases) {
    r->flipX = c.flipX;
    Frames(1);
    EXPECT_EQ(At({1.75f, 1, 0}), c.left) << "flipX " << c.flipX;
    EXPECT_EQ(At({2.25f, 1, 0}), c.right) << "flipX " << c.flipX;
    EXPECT_EQ(At({2.75f, 1, 0}), testing::Black) << "outside the sprite";
  }
}

TEST_F(SpriteRendererTest, SortingOrderThenDepthDecidesWhatIsOnTop) {
  auto red = Solid(100, 100, Red), blue = Solid(100, 100, Blue), green = Solid(100, 100, Green);
  Sprite redSprite("red", red.get(), {0, 0, 100, 100}), blueSprite("blue", blue.get(), {0, 0, 100, 100}),
      greenSprite("green", green.get(), {0, 0, 100, 100});

  // Created in the opposite order of the expected drawing so creation order cannot explain it.
  SpriteRenderer* top = Place("top", &redSprite, {0, 0, 5}, 2);
  SpriteRenderer* nearer = Place("nearer", &blueSprite, {0, 0, -1}, 1);
  Place("farther", &greenSprite, {0, 0, 3}, 1);
  Frames(1);
  EXPECT_EQ(At({0, 0, 0}), Red);

  top->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(At({0, 0, 0}), Blue) << "within one sorting order the nearer sprite covers the farther";

  // The first sprite was hidden by disabling its renderer, this one by deactivating its whole
  // object; both must take it out of the drawing.
  nearer->gameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(At({0, 0, 0}), Green);
}

TEST_F(SpriteRendererTest, ColourTintsAndAlphaBlendsOverTheBackground) {
  auto white = Solid(100, 100, testing::White);
  Sprite sprite("white", white.get(), {0, 0, 100, 100});
  SpriteRenderer* r = Place("tinted", &sprite, {0, 0, 0});
  r->color = {1, 0, 0, 0.5f};
  Frames(1);
  Pixel p = At({0, 0, 0});
  // Half of 255 over black is 127.5, and the margin of 3 leaves room for rounding in the blend.
  EXPECT_NEAR(p.r, 128, 3);
  EXPECT_EQ(p.g, 0);
  EXPECT_EQ(p.b, 0);
}

TEST_F(SpriteRendererTest, ScaleAndRotationOfTheTransformApply) {
  auto red = Solid(100, 100, Red);
  Sprite sprite("red", red.get(), {0, 0, 100, 100});
  SpriteRenderer* r = Place("wide", &sprite, {0, 0, 0});
  // The one-unit square now reaches 1.5 to either side but still 0.5 up and down, so 1.3 along x
  // is inside and 0.8 along y is outside. The quarter turn below swaps the two axes.
  r->transform().SetLocalScale({3, 1, 1});
  Frames(1);
  EXPECT_EQ(At({1.3f, 0, 0}), Red);
  EXPECT_EQ(At({0, 0.8f, 0}), testing::Black);

  r->transform().SetLocalEulerAngles({0, 0, 90});
  Frames(1);
  EXPECT_EQ(At({0, 1.3f, 0}), Red);
  EXPECT_EQ(At({1.3f, 0, 0}), testing::Black);
}

TEST_F(SpriteRendererTest, SharedMaterialOffsetScrollsEveryUserButAnInstanceOnlyItsOwner) {
  auto halves = Sprite::Load("sprites/test/halves.svg");
  ASSERT_NE(halves, nullptr);
  Material shared("shared", nullptr);
  SpriteRenderer* a = Place("a", halves, {-2, 0, 0});
  SpriteRenderer* b = Place("b", halves, {2, 0, 0});
  a->sharedMaterial = b->sharedMaterial = &shared;

  shared.SetMainTextureOffset({0.5f, 0});  // half a texture: the halves swap
  Frames(1);
  EXPECT_EQ(At({-2.25f, 0, 0}), Blue);
  EXPECT_EQ(At({1.75f, 0, 0}), Blue);

  // Asking for the renderer's own material parts it from the shared one, so the reset must reach
  // this sprite alone.
  a->material()->SetMainTextureOffset({0, 0});
  Frames(1);
  EXPECT_EQ(At({-2.25f, 0, 0}), Red) << "the instance was reset";
  EXPECT_EQ(At({1.75f, 0, 0}), Blue) << "the shared material kept its offset";
  EXPECT_EQ(shared.mainTextureOffset(), (Vector2{0.5f, 0}));
}

TEST_F(SpriteRendererTest, MissingSpriteLogsOnceAndDrawsNothing) {
  LogCapture log;
  EXPECT_EQ(Sprite::Load("sprites/test/absent.svg"), nullptr);
  // Loaded a second time on purpose: the result is null again, but the error count must stay at
  // one.
  EXPECT_EQ(Sprite::Load("sprites/test/absent.svg"), nullptr);
  EXPECT_EQ(log.Count(LogType::Error, "absent.svg"), 1);
  Place("empty", nullptr, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(At({0, 0, 0}), testing::Black);
}

TEST_F(SpriteRendererTest, ScreenshotOfTheRequestedFrameIsWritten) {
  auto red = Solid(100, 100, Red);
  Sprite sprite("red", red.get(), {0, 0, 100, 100});
  Place("red", &sprite, {0, 0, 0});
  std::filesystem::path file = TempDir() / "shot.png";
  // The frame count starts at the request: nothing may be on disk after two frames, and the file
  // must be there after the third.
  ASSERT_TRUE(RequestScreenshot(file.string(), 3));
  Frames(2);
  EXPECT_FALSE(std::filesystem::exists(file));
  Frames(1);
  ASSERT_TRUE(std::filesystem::exists(file));
  SDL_Surface* png = IMG_Load(file.string().c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, Screen::width());
  EXPECT_EQ(png->h, Screen::height());
  // A loaded PNG may come in another pixel layout, so it is converted to a known 32-bit one before
  // its pixels are read as whole words.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  // The pitch is in bytes and a pixel takes four, hence the division to step by rows in a Uint32
  // array.
  Uint32 centre = static_cast<Uint32*>(rgba->pixels)[(Screen::height() / 2) * (rgba->pitch / 4) + Screen::width() / 2];
  Pixel p;
  SDL_GetRGBA(centre, rgba->format, &p.r, &p.g, &p.b, &p.a);
  EXPECT_EQ(p, Red);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
}

}  // namespace
}  // namespace tf
