#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/image.h"
#include "tests/platform/ui/ui_test_support.h"

namespace tf {
namespace {

using CanvasTest = testing::UITest;

// The frame's walk lays elements out from the top down; each must land exactly where its own
// RectTransform places it, through scaled parents, objects without a rectangle and masks.
TEST_F(CanvasTest, CollectedElementsLieWhereTheirRectanglesPlaceThemAndMasksClipThem) {
  canvas->referenceResolution = {540, 960};  // two screen pixels per canvas unit
  GameObject* panel = Element("panel", {270, 480}, {300, 400});
  panel->transform().SetLocalScale({0.5f, 0.75f, 1});
  panel->AddComponent<RectMask2D>();
  GameObject* spacer = GameObject::Create("spacer");  // no rectangle: its children use the panel's
  spacer->transform().SetParent(&panel->transform(), false);
  GameObject* strip = Element("strip", {100, 50}, {400, 60}, spacer);
  auto& stretched = RectTransform::Of(*strip);
  stretched.anchorMin = {0, 0.5f};
  stretched.anchorMax = {1, 0.5f};
  strip->AddComponent<Image>();
  GameObject* bare = GameObject::Create("bare");  // an image whose rectangle the walk adds
  bare->transform().SetParent(&strip->transform(), false);
  bare->AddComponent<Image>();
  panel->AddComponent<Image>();

  const std::vector<UIElement> elements = Canvas::CollectElements();
  ASSERT_EQ(elements.size(), 3u);
  const UIRect panelRect = RectTransform::Of(*panel).ScreenRect();
  EXPECT_EQ(elements[0].graphic->name(), "panel");
  EXPECT_EQ(elements[0].rect, panelRect);
  EXPECT_FALSE(elements[0].clipped) << "a mask clips what lies below it, not its own object";
  for (size_t i = 1; i < elements.size(); ++i) {
    const GameObject& object = elements[i].graphic->gameObject();
    SCOPED_TRACE(object.name());
    ASSERT_NE(object.GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(elements[i].rect, object.GetComponent<RectTransform>()->ScreenRect());
    EXPECT_TRUE(elements[i].clipped);
    EXPECT_EQ(elements[i].clip, panelRect);
  }
  EXPECT_EQ(elements[1].graphic->name(), "strip");
  EXPECT_EQ(elements[2].graphic->name(), "bare");
  EXPECT_GT(elements[1].rect.width, 0);
  EXPECT_NE(elements[1].rect, panelRect) << "the strip has a place of its own";
}

}  // namespace
}  // namespace tf
