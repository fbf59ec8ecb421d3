// The mesh a sprite shape is drawn with: its fill, and an edge without gaps, spikes or seams.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/render/sprite_shape_mesh.h"
#include "platform/render/sprite_shape_spline.h"
#include "tests/platform/render/render_test_support.h"

namespace tf {
namespace {

using testing::Red;

constexpr auto L = ShapeTangentMode::Linear;
constexpr auto C = ShapeTangentMode::Continuous;

// Twice the signed area of the triangle: positive when a, b, c turn counterclockwise, negative
// when clockwise, zero when they lie on one line. For (0,0), (1,0), (0,1) it is 1.
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Projects the point on the segment's line and clamps the result to the two ends, so a point past
// an end is measured to that end. A segment of no length would divide by zero, so its start is
// used instead.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float t = ab.SqrMagnitude() > 0 ? std::clamp(Vector2::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f) : 0;
  return Vector2::Distance(p, a + ab * t);
}

// The nearest of all segments decides. A closed outline has one segment more, from the last point
// back to the first, which the modulo reaches. The outline must not be empty, as the segment count
// of an open one is its unsigned size less one.
float DistanceToOutline(Vector2 p, const std::vector<OutlinePoint>& outline, bool closed) {
  float best = std::numeric_limits<float>::max();
  size_t n = outline.size(), segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i)
    best = std::min(best, DistanceToSegment(p, outline[i].position, outline[(i + 1) % n].position));
  return best;
}

// A point is inside a triangle when it lies on the same side of all three edges. Both signs are
// accepted, so the winding does not matter, and zero counts as inside, so a point on the join of
// two triangles is not taken for a gap.
bool Covers(const ShapeMeshPart& part, Vector2 p) {
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    Vector2 a = part.vertices[part.indices[i]].position, b = part.vertices[part.indices[i + 1]].position,
            c = part.vertices[part.indices[i + 2]].position;
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

// The edge may be split into several parts, so a point counts as covered when one of them has it.
bool EdgeCovers(const SpriteShapeMesh& mesh, Vector2 p) {
  return std::any_of(mesh.edge.begin(), mesh.edge.end(), [&](const ShapeMeshPart& part) { return Covers(part, p); });
}

// Absolute areas are summed, so triangles that overlap are counted twice. That makes it more than
// a size check: a total equal to the outline's own area speaks against both holes and overlaps.
float TriangleArea(const ShapeMeshPart& part) {
  float area = 0;
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3)
    area += std::abs(Cross(part.vertices[part.indices[i]].position, part.vertices[part.indices[i + 1]].position,
                           part.vertices[part.indices[i + 2]].position)) * 0.5f;
  return area;
}

// The shoelace sum over the closed loop; the absolute value at the end makes it the same for
// either direction of travel. It holds for an outline that does not cross itself.
float PolygonArea(const std::vector<OutlinePoint>& outline) {
  float area = 0;
  for (size_t i = 0, n = outline.size(); i < n; ++i) {
    Vector2 a = outline[i].position, b = outline[(i + 1) % n].position;
    area += a.x * b.y - b.x * a.y;
  }
  return std::abs(area) * 0.5f;
}

struct PointSet {
  std::string name;
  std::vector<SplinePoint> points;
  bool closed;
  /// Distinct points the outline must pass through, in order.
  int distinct;
};

// Shapes that strain the joints of the band. The set with duplicates lists seven points, but
// repeats (0,0) at its start and end and (2,0) in the middle, which leaves four distinct corners.
const std::vector<PointSet>& PointSets() {
  static const std::vector<PointSet> sets = {
      {"straight", {{{-3, 0, 0}, L}, {{0, 0, 0}, C}, {{3, 0, 0}, L}}, false, 3},
      {"sharp bend", {{{-2, 2, 0}, L}, {{0, -2, 0}, L}, {{2, 2, 0}, L}}, false, 3},
      {"hairpin loop", {{{0, 0, 0}, L}, {{4, 0.3f, 0}, L}, {{0, 0.6f, 0}, L}}, true, 3},
      {"smooth bend", {{{-2, 2, 0}, C}, {{0, -2, 0}, C}, {{0.2f, 2, 0}, C}}, false, 3},
      {"duplicate points",
       {{{0, 0, 0}, C}, {{0, 0, 0}, C}, {{2, 0, 0}, C}, {{2, 0, 0}, L}, {{2, 2, 0}, C}, {{0, 2, 0}, C}, {{0, 0, 0}, C}},
       true, 4},
      {"two points", {{{0, 0, 0}, C}, {{3, 1, 0}, C}}, false, 2},
  };
  return sets;
}

// Runs each point set through sampling and meshing. The outline is checked first, because the
// later checks measure the mesh against it and would mean little if it had repeated or missing
// points.
TEST(SpriteShapeMeshTest, EveryPointSetGivesAnEdgeWithoutGapsOrSpikesAndAnExactFill) {
  constexpr float width = 0.4f, half = width / 2;
  ShapeStyle style;
  style.edgeWidth = width;
  for (const PointSet& set : PointSets()) {
    SCOPED_TRACE(set.name);
    SpriteShapeSpline spline;
    spline.SetPoints(set.points);
    std::vector<OutlinePoint> outline = spline.Sample(set.closed, 8);
    ASSERT_GE(outline.size(), 2u);
    for (size_t i = 0; i + 1 < outline.size(); ++i)
      EXPECT_GT(Vector2::Distance(outline[i].position, outline[i + 1].position), 1e-4f) << "repeated sample " << i;
    auto isControlPoint = [&](const OutlinePoint& o) {
      return std::any_of(set.points.begin(), set.points.end(),
                         [&](const SplinePoint& p) { return Vector2::Distance(o.position, Vector2(p.position)) < 1e-5f; });
    };
    // Counts samples, not control points, so a corner passed twice would push the count above the
    // expected number.
    EXPECT_EQ(std::count_if(outline.begin(), outline.end(), isControlPoint), set.distinct)
        << "the outline passes through each distinct point once";

    SpriteShapeMesh mesh = BuildSpriteShapeMesh(outline, set.closed, style);
    ASSERT_FALSE(mesh.edge.empty());
    for (const ShapeMeshPart& part : mesh.edge)
      for (const Vertex2D& v : part.vertices) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        // The factor is just above the square root of 2, the distance of a right-angled corner's
        // tip from its joint. With a half width of 0.2 a vertex may lie about 0.283 from the
        // outline; a longer spike at a sharp bend fails.
        EXPECT_LE(DistanceToOutline(v.position, outline, set.closed), half * 1.415f + 1e-4f)
            << "edge vertex (" << v.position.x << ", " << v.position.y << ") sticks out";
      }
    // Around every joint the band is whole: no wedge left open on the outside of a bend.
    size_t first = set.closed ? 0 : 1, last = set.closed ? outline.size() : outline.size() - 1;
    // The ends of an open outline are left out, since the band stops there and probes beyond the
    // end would find nothing.
    for (size_t i = first; i < last; ++i)
      for (int k = 0; k < 16; ++k) {
        float a = 2 * Pi * k / 16;
        // Sixteen probes circle the joint at 0.18, a little inside the half width of 0.2, so
        // rounding at the band's rim does not matter.
        Vector2 probe = outline[i].position + Vector2{std::cos(a), std::sin(a)} * (half * 0.9f);
        EXPECT_TRUE(EdgeCovers(mesh, probe)) << "gap at outline point " << i << ", direction " << k;
      }
    if (set.closed) EXPECT_NEAR(TriangleArea(mesh.fill), PolygonArea(outline), 1e-3f) << "fill covers the loop once";
    else EXPECT_TRUE(mesh.fill.indices.empty());
  }
}

// The heights scale the style's edge width, here 1, and half of the result lies on each side of
// the line: 1 gives 0.5 at the start and 0.25 gives 0.125 at the end.
TEST(SpriteShapeMeshTest, EdgeHeightSetsTheBandWidthAtEachPoint) {
  SpriteShapeSpline spline;
  spline.SetPoints({{{0, 0, 0}, L, 1}, {{4, 0, 0}, L, 0.25f}});
  ShapeStyle style;
  style.edgeWidth = 1;
  SpriteShapeMesh mesh = BuildSpriteShapeMesh(spline.Sample(false, 8), false, style);
  float atStart = 0, atEnd = 0;
  for (const Vertex2D& v : mesh.edge.at(0).vertices) {
    ASSERT_TRUE(v.position.x < 0.01f || v.position.x > 3.99f) << "a plain band is not cut along its length";
    // The reference picks which maximum to update, so one loop measures both ends of the band.
    float& side = v.position.x < 2 ? atStart : atEnd;
    side = std::max(side, std::abs(v.position.y));
  }
  EXPECT_NEAR(atStart, 0.5f, 1e-4f);
  EXPECT_NEAR(atEnd, 0.125f, 1e-4f);
}

TEST(SpriteShapeMeshTest, TriangulationFillsConcaveOutlinesExactly) {
  // A comb: a bar with five teeth, so no point sees it whole and ear clipping must do the work.
  std::vector<Vector2> comb{{0, 0}, {10, 0}, {10, 4}};
  // Walks the gaps between the teeth from right to left, to go on in the direction of the points
  // before. For t = 4 it goes down at x = 9.5 and back up at 8.5.
  for (int t = 4; t >= 0; --t) comb.insert(comb.end(), {{t * 2 + 1.5f, 4}, {t * 2 + 1.5f, 1}, {t * 2 + 0.5f, 1}, {t * 2 + 0.5f, 4}});
  comb.push_back({0, 4});
  comb.push_back({0, 2});  // collinear with its neighbours
  std::vector<int> t = Triangulate(comb);
  float area = 0;
  for (size_t i = 0; i < t.size(); i += 3) area += std::abs(Cross(comb[t[i]], comb[t[i + 1]], comb[t[i + 2]])) * 0.5f;
  // The 10 by 4 bar less five gaps, each 1 wide and 3 deep, leaves 25; a triangle laid across a
  // gap or over another would raise the sum.
  EXPECT_FLOAT_EQ(area, 10 * 4 - 5 * 1 * 3);
}

class SpriteShapeMeshSpriteTest : public testing::RenderTest {};

TEST_F(SpriteShapeMeshSpriteTest, EdgeSpritesRunOnAcrossJointsAndCloseOnAWholeSprite) {
  auto texture = Solid(40, 20, Red);
  Sprite strand("strand", texture.get(), {0, 0, 40, 20});  // twice as long as it is wide
  ShapeStyle style;
  style.edgeWidth = 0.5f;
  style.edgeSprites = {&strand};
  SpriteShapeSpline spline;
  // Twelve points on a circle of radius 2.3 give a loop about 14.4 long, which is no whole number
  // of sprites at their natural length, so the sprites have to be fitted for the loop to close
  // cleanly.
  for (int i = 0; i < 12; ++i) spline.AppendPoint({2.3f * std::cos(2 * Pi * i / 12), 2.3f * std::sin(2 * Pi * i / 12), 0});
  SpriteShapeMesh mesh = BuildSpriteShapeMesh(spline.Sample(true, 4), true, style);
  ASSERT_EQ(mesh.edge.size(), 1u);
  const std::vector<Vertex2D>& v = mesh.edge[0].vertices;
  ASSERT_GE(v.size(), 8u);
  EXPECT_FLOAT_EQ(v.front().uv.x, 0) << "the first quad starts a sprite";
  // Vertices come four to a quad, the first at its start and the second at its end, so the third
  // from the back is the end of the last quad.
  EXPECT_NEAR(v[v.size() - 3].uv.x, 1, 1e-4f) << "the last quad ends one, so the loop shows no seam";
  // Starts at the second quad, as each one is compared with the quad before it.
  for (size_t q = 4; q < v.size(); q += 4) {
    // Quad q starts where quad q - 1 ended, or at the start of the next sprite when that one ended a sprite.
    float ended = v[q - 3].uv.x, starts = v[q].uv.x;
    EXPECT_TRUE(std::abs(starts - ended) < 1e-4f || (std::abs(ended - 1) < 1e-4f && std::abs(starts) < 1e-4f))
        << "quad " << q / 4 << " starts at " << starts << " after " << ended;
    // Exact equality, not nearness: a join that differed even slightly could let the background
    // show through.
    EXPECT_EQ(v[q].position, v[q - 3].position) << "quads share their join";
  }
}

// A shape rebuilt every step builds over its last mesh for the storage: whatever that mesh held
// (another outline, other textures in another order, a fill), the result is the fresh build's.
TEST_F(SpriteShapeMeshSpriteTest, RebuildingOverAnEarlierMeshGivesTheFreshMesh) {
  auto red = Solid(40, 20, Red);
  auto other = Solid(20, 20, Red);
  Sprite a("a", red.get(), {0, 0, 40, 20}), b("b", other.get(), {0, 0, 20, 20});
  SpriteShapeSpline loop, line;
  for (int i = 0; i < 10; ++i) loop.AppendPoint({2 * std::cos(2 * Pi * i / 10), 1.5f * std::sin(2 * Pi * i / 10), 0});
  line.SetPoints({{{-3, 0, 0}, L}, {{0, 1, 0}, C}, {{3, 0, 0}, L}});
  struct Build {
    const char* name;
    const SpriteShapeSpline* spline;
    bool closed, fill;
    float edgeWidth;
    std::vector<const Sprite*> sprites;
  };
  // The order matters, since each build inherits what the one before left. The line must drop the
  // loop's fill and swap its textures, the third build must drop the edge altogether, and the last
  // repeats the first after all the others.
  const Build builds[] = {
      {"loop, two textures, filled", &loop, true, true, 0.5f, {&a, &b}},
      {"line, textures the other way round", &line, false, false, 0.3f, {&b, &a}},
      {"loop, filled, no edge", &loop, true, true, 0, {}},
      {"loop, flat edge", &loop, true, false, 0.2f, {}},
      {"loop, two textures, filled, again", &loop, true, true, 0.5f, {&a, &b}},
  };
  // Compares without a tolerance: both meshes come from the same input, so a difference of any
  // size means that old contents had an effect.
  auto same = [](const ShapeMeshPart& x, const ShapeMeshPart& y) {
    if (x.texture != y.texture || x.indices != y.indices || x.vertices.size() != y.vertices.size()) return false;
    for (size_t i = 0; i < x.vertices.size(); ++i) {
      const Vertex2D &p = x.vertices[i], &q = y.vertices[i];
      if (p.position != q.position || p.uv != q.uv || p.color != q.color) return false;
    }
    return true;
  };
  // Declared outside the loop so that it carries its contents from build to build.
  SpriteShapeMesh reused;
  for (const Build& build : builds) {
    SCOPED_TRACE(build.name);
    ShapeStyle style;
    style.fill = build.fill;
    style.edgeWidth = build.edgeWidth;
    style.edgeSprites = build.sprites;
    const std::vector<OutlinePoint> outline = build.spline->Sample(build.closed, 6);
    std::vector<OutlinePoint> sampledInto{{{9, 9}, 2}};  // leftovers that must not survive
    build.spline->Sample(build.closed, 6, sampledInto);
    ASSERT_EQ(sampledInto.size(), outline.size());
    // Takes the outline that was sampled over leftovers, while the fresh mesh takes the newly made
    // one, so stale data in either the sampling or the meshing would show up as a difference.
    BuildSpriteShapeMesh(sampledInto, build.closed, style, reused);
    const SpriteShapeMesh fresh = BuildSpriteShapeMesh(outline, build.closed, style);
    EXPECT_TRUE(same(reused.fill, fresh.fill)) << "fill";
    // Has to stop the test on a mismatch, as the loop below indexes both lists by the fresh one's
    // length.
    ASSERT_EQ(reused.edge.size(), fresh.edge.size());
    for (size_t i = 0; i < fresh.edge.size(); ++i) EXPECT_TRUE(same(reused.edge[i], fresh.edge[i])) << "edge part " << i;
  }
}

}  // namespace
}  // namespace tf
