/*
 * Checks how images are filled, placed and stacked on a 1080 x 1920 screen whose points count from
 * the bottom-left corner. Most tests change fields of an image or canvas, run a frame and probe
 * single pixels. The layout test asks ScreenRect without a frame, since it must answer from the
 * fields as they stand, and one test builds its image from JSON and reads the fields back.
 */
#include "platform/ui/image.h"

#include <nlohmann/json.hpp>

#include "platform/engine/content_loader.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"

#include "tests/platform/ui/ui_test_support.h"

namespace tf {
namespace {

using testing::BlackPixel;
using testing::RedPixel;

class ImageTest : public testing::UITest {};

TEST_F(ImageTest, FillAmountRevealsTheImageFromItsOrigin) {
  // A 400 x 400 red image centred at (540, 960), 30 % filled; probe points 20 % and 60 % of the
  // way across (or around) from each origin.
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    Vector2 inside, outside;
  } cases[] = {
      {"left", FillMethod::Horizontal, Image::OriginLeft, true, {340 + 80, 960}, {340 + 240, 960}},
      {"right", FillMethod::Horizontal, Image::OriginRight, true, {740 - 80, 960}, {740 - 240, 960}},
      {"bottom", FillMethod::Vertical, Image::OriginBottom, true, {540, 760 + 80}, {540, 760 + 240}},
      {"top", FillMethod::Vertical, Image::OriginTop, true, {540, 1160 - 80}, {540, 1160 - 240}},
      // Radial from the top, clockwise: 30 % reaches past the right edge's middle (25 %), not
      // the bottom-left quarter.
      {"radial top cw", FillMethod::Radial360, Image::Origin360Top, true, {700, 940}, {400, 820}},
      {"radial top ccw", FillMethod::Radial360, Image::Origin360Top, false, {380, 940}, {700, 820}},
      {"radial bottom cw", FillMethod::Radial360, Image::Origin360Bottom, true, {380, 980}, {700, 1100}},
  };
  // Spans x 340 to 740 and y 760 to 1160. One image serves all cases, as each sets method, origin
  // and direction anew.
  Image* image = Panel("fill", {540, 960}, {400, 400}, testing::RedColor);
  image->type = ImageType::Filled;
  // Along an edge this is 120 of 400 units: from the left x 340 to 460, which holds the probe at
  // 420 and not the one at 580. Around the centre it is 108 degrees: clockwise from the top, (700,
  // 940) lies at about 97 degrees and (400, 820) at 225.
  image->fillAmount = 0.3f;
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    Frames(1);
    EXPECT_EQ(At(c.inside), RedPixel) << c.name;
    EXPECT_EQ(At(c.outside), BlackPixel) << c.name;
  }
}

TEST_F(ImageTest, FillAmountEndsAreClampedAndSimpleImagesIgnoreIt) {
  Image* image = Panel("fill", {540, 960}, {400, 400}, testing::RedColor);
  image->fillAmount = 0;
  Frames(1);
  EXPECT_EQ(At({540, 960}), RedPixel) << "a Simple image is always whole";

  image->type = ImageType::Filled;
  Frames(1);
  EXPECT_EQ(At({540, 960}), BlackPixel);
  image->fillMethod = FillMethod::Radial360;
  image->fillAmount = 1.5f;
  Frames(1);
  // This point and the next lie near opposite corners, about 269 units from the centre. A sweep
  // ending at a circle of radius 200 would miss both, and 1.5 wrapped to half a turn from the top
  // would miss one.
  EXPECT_EQ(At({350, 1150}), RedPixel);
  EXPECT_EQ(At({730, 770}), RedPixel);
}

TEST_F(ImageTest, ContentMakesAFilledImageThroughImageType) {
  // The fill type goes under imageType because the type key already names the component.
  const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [{"id": "bar", "name": "Bar",
      "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0.25}]}]})");
  BuildResult result = ContentLoader::Build(doc, "bar.json", SceneManager::GetActiveScene());
  ASSERT_TRUE(result.ok());
  Image* image = result.roots.at(0)->GetComponent<Image>();
  EXPECT_EQ(image->type, ImageType::Filled);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
}

TEST_F(ImageTest, AnchorsStretchAndPivotPlaceTheRectangle) {
  struct Case {
    const char* name;
    // The size is the span between the anchors plus sizeDelta. Stretched with margins: 1080 - 100
    // = 980 and 1920 - 200 = 1720, which centred starts at (50, 100). For the top-right corner the
    // pivot lands at (1070, 1910), and taking off 200 x 100 gives (870, 1810).
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UIRect expected;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
      {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100}, {10, 20, 200, 100}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {870, 1810, 200, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100, 980, 1720}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 160}, {0, 40, 1080, 160}},
  };
  GameObject* o = GameObject::Create("r");
  o->transform().SetParent(&canvasObject->transform(), false);
  RectTransform& r = RectTransform::Of(*o);
  for (const Case& c : cases) {
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.anchoredPosition;
    r.sizeDelta = c.sizeDelta;
    EXPECT_EQ(r.ScreenRect(), c.expected) << c.name;
  }

  // Children lay out inside the parent, and the parent's scale scales them about its pivot.
  r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = {};
  r.sizeDelta = {400, 400};
  GameObject* child = Element("child", {50, 50}, {100, 100}, o);
  EXPECT_EQ(RectTransform::Of(*child).ScreenRect(), (UIRect{340, 760, 100, 100}));
  // Half scale about the pivot (540, 960) halves the child's distance from it: its left edge moves
  // from 540 - 200 = 340 to 540 - 100 = 440, and its bottom from 760 to 860.
  o->transform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(RectTransform::Of(*child).ScreenRect(), (UIRect{440, 860, 50, 50}));
}

TEST_F(ImageTest, DisabledCanvasDrawsNothing) {
  Panel("panel", {540, 960}, {400, 400}, testing::RedColor);
  Frames(1);
  EXPECT_EQ(At({540, 960}), RedPixel);
  canvas->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(At({540, 960}), BlackPixel);
}

TEST_F(ImageTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
  Panel("under", {540, 960}, {400, 400}, testing::RedColor);
  Panel("over", {540, 960}, {200, 200}, testing::BlueColor);
  GameObject* second = GameObject::Create("Canvas 2");
  Canvas* top = second->AddComponent<Canvas>();
  auto* cover = Element("cover", {540, 960}, {100, 100}, second)->AddComponent<Image>();
  cover->color = {0, 1, 0, 1};
  top->sortingOrder = -1;  // below the first canvas, so the first canvas's blue covers it
  Frames(1);
  EXPECT_EQ(At({540, 960}), testing::BluePixel);
  // 150 to the right is past the blue panel's half width of 100 but inside the red one's 200.
  EXPECT_EQ(At({540 + 150, 960}), RedPixel);
  top->sortingOrder = 1;
  Frames(1);
  EXPECT_EQ(At({540, 960}), (Pixel{0, 255, 0, 255}));
}

}  // namespace
}  // namespace tf
