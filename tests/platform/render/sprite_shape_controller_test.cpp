// The sprite-shape controller: its authored points, its rebuilds and its content.

#include <string>
#include <vector>

#include "platform/engine/content_loader.h"
#include "platform/engine/scene_manager.h"
#include "platform/render/sprite_shape_controller.h"
#include "tests/platform/render/render_test_support.h"

namespace tf {
namespace {

using testing::Black;

constexpr auto L = ShapeTangentMode::Linear;

class SpriteShapeControllerTest : public testing::RenderTest {
 protected:
  // A shape authored as the square from (-1, -1) to (1, 1), enabled once its points are set.
  static SpriteShapeController* AuthoredSquare() {
    GameObject* o = GameObject::Create("blob");
    // Kept inactive while the component is added and filled, so that the controller is first
    // enabled with its points already there.
    o->SetActive(false);
    auto* shape = o->AddComponent<SpriteShapeController>();
    shape->points = {{{-1, -1, 0}, L}, {{1, -1, 0}, L}, {{1, 1, 0}, L}, {{-1, 1, 0}, L}};
    o->SetActive(true);
    return shape;
  }
};

// Uses the pixel at x = 2 as a probe: it is outside the authored square, which ends at x = 1, and
// inside once the right side has moved to x = 3.
TEST_F(SpriteShapeControllerTest, EditsShowOnlyAfterARebuild) {
  auto* shape = AuthoredSquare();
  Frames(1);
  EXPECT_EQ(At({0, 0, 0}), testing::White) << "the authored square is built when first enabled";
  EXPECT_EQ(At({2, 0, 0}), Black);

  // Points 1 and 2 are the two right-hand corners; moving both keeps the shape a rectangle.
  shape->spline().SetPosition(1, {3, -1, 0});
  shape->spline().SetPosition(2, {3, 1, 0});
  Frames(1);
  EXPECT_EQ(At({2, 0, 0}), Black) << "an edit alone does not reach the mesh";
  shape->Rebuild();
  Frames(1);
  EXPECT_EQ(At({2, 0, 0}), testing::White);
}

TEST_F(SpriteShapeControllerTest, RebuildsAskedForAreBuiltOnceWhenNextDrawnFromTheSplineAsItIsThen) {
  auto* shape = AuthoredSquare();
  Frames(1);
  // The count is taken as a base, and the checks that follow compare against it to tell a build
  // from a mere request.
  const int drawn = shape->rebuildCount();
  EXPECT_EQ(drawn, 1) << "the authored square, when first drawn";

  // A soft shape asks every physics step; the frame draws the last of them.
  for (float right : {2.0f, 2.5f, 3.0f}) {
    shape->spline().SetPosition(1, {right, -1, 0});
    shape->spline().SetPosition(2, {right, 1, 0});
    shape->Rebuild();
  }
  EXPECT_EQ(shape->rebuildCount(), drawn) << "asking builds nothing yet";
  Frames(1);
  EXPECT_EQ(shape->rebuildCount(), drawn + 1);
  // Only the last of the three requests, with the right side at 3, covers x = 2.7; a mesh built
  // from 2 or 2.5 would leave this pixel black.
  EXPECT_EQ(At({2.7f, 0, 0}), testing::White) << "built from the spline as it was when drawn";
  Frames(3);
  EXPECT_EQ(shape->rebuildCount(), drawn + 1) << "frames without an ask draw the kept mesh";

  shape->spline().SetPosition(1, {1, -1, 0});
  shape->spline().SetPosition(2, {1, 1, 0});
  shape->Rebuild();
  // The result is not needed here: the call itself must carry out the pending rebuild, so the
  // count rises before a frame is drawn.
  shape->mesh();
  EXPECT_EQ(shape->rebuildCount(), drawn + 2) << "reading the mesh builds it too";
  Frames(1);
  EXPECT_EQ(shape->rebuildCount(), drawn + 2) << "and the draw after uses that build";
  EXPECT_EQ(At({2, 0, 0}), Black);
}

// Feeds one faulty component at a time through the content loader. Each expected text opens with
// the file name and the path of the offending field, so a change to the loader's path building or
// wording shows up here.
TEST_F(SpriteShapeControllerTest, BadShapeContentIsRefusedNamingTheFileAndTheField) {
  struct Case {
    nlohmann::json component;
    std::string error;
  };
  // The missing position is reported at the point itself, since there is no field to name, while a
  // bad height or tangent mode is reported at that field.
  const std::vector<Case> cases = {
      {{{"type", "SpriteShapeController"}, {"profile", "SpriteShapes/Missing"}},
       "shape.json: /objects/0/components/0/profile: expected a sprite-shape profile: no resource \"SpriteShapes/Missing\""},
      {{{"type", "SpriteShapeController"}, {"points", {{{"height", 1}}}}},
       "shape.json: /objects/0/components/0/points/0: expected {\"position\""},
      {{{"type", "SpriteShapeController"}, {"points", {{{"position", {0, 0}}, {"height", -1}}}}},
       "shape.json: /objects/0/components/0/points/0/height: expected a height of 0 or more"},
      {{{"type", "SpriteShapeController"}, {"points", {{{"position", {0, 0}}, {"tangentMode", "Smooth"}}}}},
       "shape.json: /objects/0/components/0/points/0/tangentMode: expected one of \"Linear\" \"Continuous\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The component is the first of the first object, which is why the expected paths begin with
    // /objects/0/components/0.
    nlohmann::json doc = {{"objects", {{{"id", "shape"}, {"components", {c.component}}}}}};
    LogCapture log;
    BuildResult result = ContentLoader::Build(doc, "shape.json", SceneManager::GetActiveScene());
    // A refused component must leave no object behind, not even one without the component.
    EXPECT_TRUE(result.roots.empty());
    // Asserted rather than expected, because the next line reads the first error.
    ASSERT_EQ(result.errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the message may go on after the expected text.
    EXPECT_EQ(result.errors[0].rfind(c.error, 0), 0u) << result.errors[0];
  }
}

}  // namespace
}  // namespace tf
