// The editable points of a sprite shape.

#include <gtest/gtest.h>

#include "platform/engine/debug.h"
#include "platform/render/sprite_shape_spline.h"

namespace tf {
namespace {

constexpr auto L = ShapeTangentMode::Linear;
constexpr auto C = ShapeTangentMode::Continuous;

// Points are passed in by value and read back by index, so an insertion shifts every later index
// up by one.
TEST(SpriteShapeSplineTest, PointsAreInsertedInOrderAndBadIndicesChangeNothing) {
  SpriteShapeSpline spline;
  EXPECT_EQ(spline.AppendPoint({0, 0, 0}), 0);
  EXPECT_EQ(spline.AppendPoint({2, 0, 0}), 1);
  // After both insertions the order is (-1, 0, 0), (0, 0, 0), (1, 1, 0), (2, 0, 0): the point put
  // at 1 has moved to 2, the index used below.
  EXPECT_TRUE(spline.InsertPointAt(1, {1, 1, 0}));
  EXPECT_TRUE(spline.InsertPointAt(0, {-1, 0, 0}));
  spline.SetTangentMode(2, L);
  spline.SetHeight(2, 0.5f);
  ASSERT_EQ(spline.GetPointCount(), 4);
  EXPECT_EQ(spline.GetPosition(2), Vector3(1, 1, 0));
  EXPECT_EQ(spline.GetTangentMode(2), L);
  EXPECT_EQ(spline.GetTangentMode(1), C);
  EXPECT_FLOAT_EQ(spline.GetHeight(2), 0.5f);

  LogCapture log;
  // With four points, 5, 4 and -1 are all out of range here; each call logs one error and changes
  // nothing.
  EXPECT_FALSE(spline.InsertPointAt(5, {9, 9, 0}));
  spline.SetPosition(4, {9, 9, 0});
  spline.SetHeight(-1, 2);
  EXPECT_EQ(log.Count(LogType::Error, "SpriteShapeSpline"), 3);
  EXPECT_EQ(spline.GetPointCount(), 4);
  EXPECT_EQ(spline.GetPosition(3), Vector3(2, 0, 0));

  spline.Clear();
  EXPECT_EQ(spline.GetPointCount(), 0);
  EXPECT_TRUE(spline.Sample(true, 8).empty());
}

}  // namespace
}  // namespace tf
