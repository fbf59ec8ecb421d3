// Pixels of content images are made when something draws them, at the size they are drawn on
// the target, and not before: a headless run keeps none, a screenshot still shows them.

#include "platform/render/texture.h"

#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/application.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scene_manager.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window_events.h"
#include "tests/platform/render/render_test_support.h"

namespace tf {
namespace {

using testing::Blue;
using testing::Red;

class TextureTest : public testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Cold images: what earlier tests drew must not count here.
    Sprite::UnloadAll();
  }
  // The budget is static, so a small one set by a test would otherwise carry over into the next
  // test.
  void TearDown() override {
    Texture::SetResidentBudget(Texture::DefaultResidentBudget);
    RenderTest::TearDown();
    Sprite::UnloadAll();
  }
  // The renderer keeps the bare pointer, so the sprite has to stay loaded while the object is
  // drawn. A null sprite is accepted and gives an object named "none".
  SpriteRenderer* Place(const Sprite* sprite, Vector3 position, float scale = 1) {
    GameObject* object = GameObject::Create(sprite ? sprite->path() : "none");
    object->transform().SetPosition(position);
    object->transform().SetLocalScale({scale, scale, 1});
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    return renderer;
  }
  // An SVG of `fill`, `side` units square, in a content folder of the test's own; with `mark`
  // a black square in its top left corner, so its upload is the whole raster.
  void WriteSquare(const std::string& name, int side, const char* fill, bool mark = true) {
    // The first call makes the folder and points the content path at it; later calls add to the
    // same folder. Tests that write to content_ themselves must therefore call this first, or the
    // path is still empty.
    if (content_.empty()) {
      content_ = TempDir();
      Application::SetContentPath(content_);
    }
    std::ofstream(content_ / name) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << side << "\" height=\""
                                   << side << "\"><rect width=\"" << side << "\" height=\"" << side << "\" fill=\""
                                   << fill << "\"/>"
                                   << (mark ? "<rect width=\"10\" height=\"10\" fill=\"#000000\"/>" : "") << "</svg>";
  }
  std::filesystem::path content_;
};

TEST_F(TextureTest, HeadlessLoadingAndPlayingMakesNoPixels) {
  // With no target open, the frames below have nothing to draw on, which is the headless case.
  Graphics::Close();
  // The counter runs on across tests, so only its difference from this value means anything.
  const std::uint64_t before = Texture::rasterisations();
  const Sprite* halves = Sprite::Load("sprites/test/halves.svg");
  ASSERT_NE(halves, nullptr);
  EXPECT_EQ(halves->worldSize(), (Vector2{1, 1})) << "the size comes from the file's declaration";
  Place(halves, {0, 0, 0}, 2);
  Frames(5);
  EXPECT_EQ(Texture::rasterisations(), before);
  EXPECT_EQ(halves->texture()->pixelWidth(), 0);
  EXPECT_EQ(Texture::residentBytes(), 0u);
}

TEST_F(TextureTest, ASpriteIsRasterisedAtTheSizeItIsDrawnAndNotAgainForASmallChange) {
  const Sprite* halves = Sprite::Load("sprites/test/halves.svg");
  ASSERT_NE(halves, nullptr);
  const Texture* texture = halves->texture();
  const std::uint64_t before = Texture::rasterisations();
  SpriteRenderer* r = Place(halves, {0, 0, 0}, 2);  // 100 px per unit: 200 px across
  Frames(1);
  EXPECT_EQ(Texture::rasterisations(), before + 1);
  EXPECT_EQ(texture->pixelWidth(), 200);
  EXPECT_EQ(texture->pixelHeight(), 200);
  EXPECT_EQ(At({-0.5f, 0, 0}), Red);
  EXPECT_EQ(At({0.5f, 0, 0}), Blue);

  // The raster is 200 pixels wide at this point. Scale 2.15 needs 215, a growth of 7.5 percent
  // that is stretched from the existing raster; 1.0 needs 100 and is shrunk from it.
  for (float scale : {2.05f, 2.1f, 2.15f, 1.0f, 2.0f}) {
    r->transform().SetLocalScale({scale, scale, 1});
    Frames(1);
  }
  EXPECT_EQ(Texture::rasterisations(), before + 1) << "small changes and shrinking keep the raster";

  // Doubling to 400 pixels is too much to stretch. The new raster may be made larger than needed
  // by the headroom factor, hence a range instead of an exact width, with one pixel allowed for
  // rounding.
  r->transform().SetLocalScale({4, 4, 1});
  Frames(1);
  EXPECT_EQ(Texture::rasterisations(), before + 2);
  EXPECT_GE(texture->pixelWidth(), 400);
  EXPECT_LE(texture->pixelWidth(), 400 * RasterGrowthHeadroom + 1);
  // At scale 4 the sprite reaches from -2 to 2 on both axes, so these samples lie a tenth of a
  // unit inside opposite corners.
  EXPECT_EQ(At({-1.9f, 1.9f, 0}), Red);
  EXPECT_EQ(At({1.9f, -1.9f, 0}), Blue);
}

TEST_F(TextureTest, StripesAndFlatColoursUploadAFewLinesAndDrawAsTheWholeRasterWould) {
  // Without the black mark the whole image is one colour. This call also sets up content_ for the
  // stripes file written next.
  WriteSquare("flat.svg", 400, "#00FF00", false);
  // Red and blue stripes, 100 units wide, down the whole height.
  std::ofstream(content_ / "stripes.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400"><rect width="400" height="400" fill="#FF0000"/>)"
      << R"(<rect x="100" width="100" height="400" fill="#0000FF"/><rect x="300" width="100" height="400" fill="#0000FF"/></svg>)";
  const Sprite* flat = Sprite::Load("flat.svg");
  const Sprite* stripes = Sprite::Load("stripes.svg");
  ASSERT_TRUE(flat && stripes);
  // At 100 pixels per unit each image is 4 units wide, so the flat one covers x from -4.6 to -0.6
  // and the striped one from 0.6 to 4.6, with colour changes at 1.6, 2.6 and 3.6.
  SpriteRenderer* f = Place(flat, {-2.6f, 0, 0});
  Place(stripes, {2.6f, 0, 0});
  const std::uint64_t before = Texture::rasterisations();
  Frames(1);
  EXPECT_EQ(Texture::rasterisations(), before + 2);
  EXPECT_EQ(stripes->texture()->pixelWidth(), 400) << "rasterised at the size drawn";
  // One full raster takes 400 * 400 * 4 = 640,000 bytes. The limit is a tenth of that for both
  // images together, which is 40 rows of 400 pixels.
  EXPECT_LT(Texture::residentBytes(), std::size_t{400 * 400 * 4 / 10}) << "but only a few rows of each uploaded";
  // Sampling near the top, in the middle and near the bottom shows that the few uploaded rows are
  // stretched over the full height. The pairs around 1.6 and 2.6 sit 5 pixels to each side of a
  // colour change.
  for (float y : {1.9f, 0.0f, -1.9f}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(At({-2.6f - 1.9f, y, 0}), testing::Green);
    EXPECT_EQ(At({-2.6f + 1.9f, y, 0}), testing::Green);
    EXPECT_EQ(At({0.65f, y, 0}), Red);
    EXPECT_EQ(At({1.55f, y, 0}), Red);
    EXPECT_EQ(At({1.65f, y, 0}), Blue);
    EXPECT_EQ(At({2.55f, y, 0}), Blue);
    EXPECT_EQ(At({2.65f, y, 0}), Red);
    EXPECT_EQ(At({4.55f, y, 0}), Blue);
  }

  // The flat image now covers x from -7.6 to 2.4 and y from -5 to 5. It would need 1000 pixels
  // across, yet its 400 pixel raster still serves.
  f->transform().SetLocalScale({2.5f, 2.5f, 1});
  Frames(1);
  EXPECT_EQ(Texture::rasterisations(), before + 2) << "one colour needs no new raster to be drawn larger";
  EXPECT_EQ(At({-5.3f, 4.9f, 0}), testing::Green);
  EXPECT_EQ(At({-0.2f, -4.9f, 0}), testing::Green);
}

TEST_F(TextureTest, AWindowRasterisesAtItsRealPixelsNotTheLogicalScreens) {
  // Half the logical screen's size (or less, to fit the display): a sprite 600 logical pixels
  // across covers 300 real ones or fewer.
  ASSERT_TRUE(Graphics::OpenWindow({"texture test", Screen::width() / 2, Screen::height() / 2}));
  // SDL's render scale is the number of real pixels per logical pixel. It is read back instead of
  // assumed to be a half, because the window may have been made smaller to fit the display.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(Graphics::sdl(), &sx, &sy);
  ASSERT_LT(sx, 0.75f) << "the window was not shrunk; nothing to tell apart";
  const Sprite* halves = Sprite::Load("sprites/test/halves.svg");
  ASSERT_NE(halves, nullptr);
  Place(halves, {0, 0, 0}, 6);
  Frames(1);
  EXPECT_NEAR(halves->texture()->pixelWidth(), 600 * sx, 2);
}

TEST_F(TextureTest, AHeadlessScreenshotShowsEverySpriteDrawnForIt) {
  Graphics::Close();
  const Sprite* halves = Sprite::Load("sprites/test/halves.svg");
  ASSERT_NE(halves, nullptr);
  Place(halves, {0, 0, 0}, 4);
  const std::filesystem::path file = TempDir() / "shot.png";
  // The number is an absolute frame, not a delay, so the shot falls within the three frames run
  // below only if the count starts from zero.
  ASSERT_TRUE(RequestScreenshot(file.string(), 3));
  Frames(3);
  EXPECT_FALSE(Graphics::IsOpen());
  SDL_Surface* png = IMG_Load(file.string().c_str());
  ASSERT_NE(png, nullptr);
  // Converting to one 32-bit format lets the lambda read each pixel as a single Uint32, whatever
  // format the PNG was decoded to.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  auto at = [&](Vector3 world) {
    Vector2 p = PixelOf(world);
    // A row can be longer than the image is wide, so the row step comes from the pitch, in bytes,
    // divided by the 4 bytes of a pixel.
    Uint32 v = static_cast<Uint32*>(rgba->pixels)[static_cast<int>(p.y) * (rgba->pitch / 4) + static_cast<int>(p.x)];
    Pixel out;
    SDL_GetRGBA(v, rgba->format, &out.r, &out.g, &out.b, &out.a);
    return out;
  };
  // Sharp: the colours meet within a pixel of the middle, as drawn from a raster of this size.
  EXPECT_EQ(at({-0.02f, 0, 0}), Red);
  EXPECT_EQ(at({0.02f, 0, 0}), Blue);
  EXPECT_EQ(at({-1.95f, 1.95f, 0}), Red);
  // At scale 4 the sprite ends at x = 2, so this sample shows the background.
  EXPECT_EQ(at({2.1f, 0, 0}), testing::Black);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);
  EXPECT_EQ(Texture::residentBytes(), 0u) << "the shot's target closed with its uploads";
}

TEST_F(TextureTest, ImagesLongUndrawnMakeRoomAndComeBackWhenDrawnAgain) {
  WriteSquare("red.svg", 100, "#FF0000");
  WriteSquare("blue.svg", 100, "#0000FF");
  WriteSquare("green.svg", 100, "#00FF00");
  const Sprite* red = Sprite::Load("red.svg");
  const Sprite* blue = Sprite::Load("blue.svg");
  const Sprite* green = Sprite::Load("green.svg");
  ASSERT_TRUE(red && blue && green);
  // Bytes of one full 100 by 100 raster: 40,000. WriteSquare's black mark keeps the upload from
  // being reduced to a few rows, so the sums below are exact.
  constexpr std::size_t One = 100 * 100 * 4;
  Texture::SetResidentBudget(One);
  SpriteRenderer* r = Place(red, {0, 0, 0});
  Frames(1);
  r->SetEnabled(false);
  SpriteRenderer* b = Place(blue, {0, 0, 0});
  Frames(1);
  // Two images hold 80,000 bytes against a budget of 40,000: the budget gives way to images drawn
  // recently.
  EXPECT_EQ(Texture::residentBytes(), 2 * One) << "red was drawn a moment ago: a flipbook keeps its frames";
  EXPECT_EQ(At({0, 0, 0}), testing::Blue);

  // Blue has to stop being drawn too, or it would not count as idle when green needs the room.
  b->SetEnabled(false);
  Frames(static_cast<int>(Texture::IdleFramesBeforeRelease));
  Place(green, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(Texture::residentBytes(), One) << "red and blue, long undrawn, made room for green";

  r->SetEnabled(true);
  // Green is still drawn at the origin, so red is moved aside to let both be sampled.
  r->transform().SetPosition({2, 0, 0});
  Frames(1);
  EXPECT_EQ(At({2, 0, 0}), Red) << "a released image is made again when drawn";
  EXPECT_EQ(At({0, 0, 0}), testing::Green);
}

TEST_F(TextureTest, ImagesOfAReplacedSceneMakeRoomWithoutWaitingOutTheIdleFrames) {
  WriteSquare("red.svg", 100, "#FF0000");
  WriteSquare("blue.svg", 100, "#0000FF");
  // The Scenes folder goes under content_, which the WriteSquare calls above have created and made
  // the content path.
  std::filesystem::create_directories(content_ / "Scenes");
  std::ofstream(content_ / "Scenes" / "build.json") << R"({"scenes": ["Next"]})";
  std::ofstream(content_ / "Scenes" / "Next.json") << R"({"objects": []})";
  ASSERT_TRUE(SceneManager::LoadBuildList());
  const Sprite* red = Sprite::Load("red.svg");
  const Sprite* blue = Sprite::Load("blue.svg");
  ASSERT_TRUE(red && blue);
  constexpr std::size_t One = 100 * 100 * 4;
  Texture::SetResidentBudget(One);
  // The scene change would otherwise take the camera with it, and the later frame could not be
  // drawn or sampled.
  DontDestroyOnLoad(&camera->gameObject());
  Place(red, {0, 0, 0});
  Frames(1);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Next"));
  Place(blue, {0, 0, 0});
  Frames(1);
  // Red was drawn just one frame before blue, as in the test above, where both stayed and 80,000
  // bytes were held. The scene change alone makes the difference.
  EXPECT_EQ(Texture::residentBytes(), One) << "red's scene is gone, so red made room for blue at once";
  EXPECT_EQ(At({0, 0, 0}), Blue);
}

}  // namespace
}  // namespace tf
