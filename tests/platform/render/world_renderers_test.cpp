// Lines, sprite shapes and particles, checked on offscreen frames.

#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_shape_renderer.h"
#include "tests/platform/render/render_test_support.h"

namespace tf {
namespace {

using testing::Black;
using testing::Blue;
using testing::Red;

class WorldRenderersTest : public testing::RenderTest {};

TEST_F(WorldRenderersTest, LineRunsThroughItsPointsWithItsWidth) {
  auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  line->SetPositions({{-3, 0, 0}, {0, 0, 0}, {0, 3, 0}});
  // A width of 0.4 reaches 0.2 to each side of the line, which is why 0.15 is red and 0.3 is black
  // below.
  line->startWidth = line->endWidth = 0.4f;
  line->startColor = line->endColor = {1, 0, 0, 1};
  Frames(1);
  EXPECT_EQ(At({-2, 0, 0}), Red);
  EXPECT_EQ(At({-2, 0.15f, 0}), Red) << "inside the half width";
  EXPECT_EQ(At({-2, 0.3f, 0}), Black) << "outside the half width";
  EXPECT_EQ(At({0, 2, 0}), Red) << "the second segment turns up";
  EXPECT_EQ(At({1, 1, 0}), Black);

  // Moving the last point from (0, 3) to (3, 0) straightens the line. The old upright must vanish
  // and the new stretch appear on the next frame, so geometry kept from the first draw would fail
  // here.
  line->SetPosition(2, {3, 0, 0});
  Frames(1);
  EXPECT_EQ(At({0, 2, 0}), Black);
  EXPECT_EQ(At({2, 0, 0}), Red);

  line->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(At({-2, 0, 0}), Black);
}

TEST_F(WorldRenderersTest, LineColourRunsFromStartToEnd) {
  auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
  line->startWidth = line->endWidth = 0.5f;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  Frames(1);
  Pixel start = At({-3.9f, 0, 0}), middle = At({0, 0, 0}), end = At({3.9f, 0, 0});
  EXPECT_GT(start.r, 240);
  EXPECT_GT(end.b, 240);
  EXPECT_NEAR(middle.r, 128, 8);
  EXPECT_NEAR(middle.b, 128, 8);
}

TEST_F(WorldRenderersTest, LocalSpaceLineFollowsItsObject) {
  GameObject* o = GameObject::Create("line");
  auto* line = o->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->SetPositions({{0, 0, 0}, {1, 0, 0}});
  line->startWidth = line->endWidth = 0.3f;
  line->startColor = line->endColor = {0, 0, 1, 1};
  // Moved after the points were set: the local points (0, 0) and (1, 0) now appear at (2, 2) and
  // (3, 2), and nothing may remain at their untransformed place.
  o->transform().SetPosition({2, 2, 0});
  Frames(1);
  EXPECT_EQ(At({2.5f, 2, 0}), Blue);
  EXPECT_EQ(At({0.5f, 0, 0}), Black);
}

TEST_F(WorldRenderersTest, ScrollingMaterialOffsetSlidesTheLineTexture) {
  // A texture red on its left half and blue on its right, stretched once along the line.
  auto halves = testing::RenderTest::Solid(40, 4, Red);
  // The right half is painted before any frame runs, so the texture's first use already has both
  // colours.
  SDL_Surface* s = halves->surface();
  SDL_Rect right{20, 0, 20, 4};
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  Material material("arrow", halves.get());
  auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  line->SetPositions({{-4, 0, 0}, {4, 0, 0}});
  line->startWidth = line->endWidth = 0.5f;
  line->sharedMaterial = &material;
  Frames(1);
  EXPECT_EQ(At({-2, 0, 0}), Red);
  EXPECT_EQ(At({2, 0, 0}), Blue);
  // At x = -2 the line is a quarter along, so the offset moves the lookup from 0.25 to 0.75, which
  // is blue. At x = 2 it moves from 0.75 to 1.25, which has to wrap round to 0.25, which is red.
  material.SetMainTextureOffset({0.5f, 0});
  Frames(1);
  EXPECT_EQ(At({-2, 0, 0}), Blue);
  EXPECT_EQ(At({2, 0, 0}), Red);
}

TEST_F(WorldRenderersTest, ClosedSpriteShapeFillsTheInsideOfItsSplineAndEdgesIt) {
  GameObject* o = GameObject::Create("shape");
  // The control points are local to the object. With this offset the inner corner (-1, -1) lands
  // on the world origin, and the samples below are written as 1 plus the local coordinate.
  o->transform().SetPosition({1, 1, 0});
  auto* shape = o->AddComponent<SpriteShapeRenderer>();
  // An L-shaped (concave) outline, so a naive fan would spill into the notch.
  shape->controlPoints = {{-2, -2, 0}, {2, -2, 0}, {2, -1, 0}, {-1, -1, 0}, {-1, 2, 0}, {-2, 2, 0}};
  shape->fillColor = {1, 0, 0, 1};
  shape->edgeColor = {0, 0, 1, 1};
  shape->edgeWidth = 0.2f;
  Frames(1);
  EXPECT_EQ(At({1 - 1.5f, 1 + 0.5f, 0}), Red) << "inside the upright of the L";
  EXPECT_EQ(At({1 + 0.5f, 1 - 1.5f, 0}), Red) << "inside the foot of the L";
  EXPECT_EQ(At({1 + 1, 1 + 1, 0}), Black) << "the notch stays empty";
  EXPECT_EQ(At({0, 0, 0}), Blue) << "the edge passes through the control point (-1, -1)";

  // Opening the spline drops the fill but not the edge, so the corner at the origin stays blue.
  shape->closed = false;
  Frames(1);
  EXPECT_EQ(At({1 - 1.5f, 1 + 0.5f, 0}), Black) << "an open spline is not filled";
  EXPECT_EQ(At({0, 0, 0}), Blue);
}

TEST_F(WorldRenderersTest, SplinePassesThroughEveryControlPointWithSmoothTangents) {
  // Built without a game object, since sampling here needs only the control points and the detail.
  SpriteShapeRenderer shape;
  shape.controlPoints = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {2, -1, 0}};
  shape.splineDetail = 10;
  std::vector<Vector2> samples = shape.SampleSpline();
  // Four points give four stretches of 10 samples, the one back to the first point included.
  // Sample i * 10 therefore falls on control point i.
  ASSERT_EQ(samples.size(), 40u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(samples[i * 10], Vector2(shape.controlPoints[i])) << i;
  // Directions just before and after a control point agree (no corner at the point).
  Vector2 before = (samples[10] - samples[9]).Normalized(), after = (samples[11] - samples[10]).Normalized();
  // A dot product of 0.97 allows about 14 degrees between the two directions: the curve bends a
  // little between samples, but a real corner would turn further.
  EXPECT_GT(Vector2::Dot(before, after), 0.97f);
}

TEST_F(WorldRenderersTest, TriangulationCoversPolygonsOfEitherWinding) {
  std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::vector<Vector2> reversed(square.rbegin(), square.rend());
  for (const auto& polygon : {square, reversed}) {
    std::vector<int> t = Triangulate(polygon);
    // A polygon of n corners splits into n - 2 triangles, so a square gives two triangles and six
    // indices.
    ASSERT_EQ(t.size(), 6u);
    float area = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
      Vector2 a = polygon[t[i]], b = polygon[t[i + 1]], c = polygon[t[i + 2]];
      // Half the absolute cross product is a triangle's area whichever way it winds, so the total
      // must be 1 for both point orders.
      area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    EXPECT_FLOAT_EQ(area, 1);
  }
  // Two points enclose nothing, so no triangles come back.
  EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}}).empty());
}

class ParticleTest : public testing::RenderTest {
 protected:
  // The object stays inactive while the fields are set, so activation already sees playOnAwake as
  // false and no default emission starts. With rate and speed at zero, particles come only from
  // what a test asks for and stay where they spawn.
  ParticleSystem* Effect() {
    GameObject* o = GameObject::Create("fx");
    o->SetActive(false);
    auto* fx = o->AddComponent<ParticleSystem>();
    fx->playOnAwake = false;
    fx->emissionRate = 0;
    fx->startLifetime = 0.5f;
    fx->startSpeed = 0;
    fx->startSize = 0.5f;
    fx->startColor = fx->endColor = {1, 0, 0, 1};
    o->SetActive(true);
    return fx;
  }
};

TEST_F(ParticleTest, BurstPlaysAndEndsWithItsParticles) {
  ParticleSystem* fx = Effect();
  fx->looping = false;
  // Each burst is a time in seconds and a count: 12 at the start, 3 more after a quarter of a
  // second.
  fx->bursts = {{0, 12}, {0.25f, 3}};
  EXPECT_FALSE(fx->isPlaying());
  fx->Play();
  EXPECT_TRUE(fx->isPlaying());
  // The burst at time zero is emitted by Play itself, before any frame runs.
  EXPECT_EQ(fx->particleCount(), 12);
  Frames(1);
  EXPECT_EQ(At({0, 0, 0}), Red) << "particles are drawn where they spawned";
  Frames(15);  // past 0.25 s
  // The first 12 live for 0.5 s, so they are still there when the 3 join them.
  EXPECT_EQ(fx->particleCount(), 15);
  // The late burst dies at about 0.75 s, well within these frames.
  Frames(60);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->isPlaying()) << "a one-shot effect ends by itself";
}

TEST_F(ParticleTest, ContinuousEmissionFollowsTheRateUntilStopped) {
  ParticleSystem* fx = Effect();
  fx->emissionRate = 30;
  // Longer than the whole test, so no particle dies and the count shows emission alone: 60 frames
  // make one second, which gives 30.
  fx->startLifetime = 10;
  fx->Play();
  Frames(60);
  EXPECT_NEAR(fx->particleCount(), 30, 1);
  fx->Stop();
  EXPECT_TRUE(fx->isPlaying()) << "live particles keep it playing";
  EXPECT_FALSE(fx->isEmitting());
  Frames(30);
  EXPECT_NEAR(fx->particleCount(), 30, 1);
  // Passing true also removes the live particles, so nothing is left to keep the effect playing.
  fx->Stop(true);
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleTest, GravityPullsParticlesDownAndMaxParticlesCaps) {
  ParticleSystem* fx = Effect();
  fx->gravityModifier = 1;
  fx->startLifetime = 5;
  fx->maxParticles = 4;
  // Emit works without Play. Ten are asked for, but the cap lets four through.
  fx->Emit(10);
  EXPECT_EQ(fx->particleCount(), 4);
  Frames(30);
  // Thirty frames are half a second. Starting at rest, a fall of 0.5 in that time takes an
  // acceleration of only 4 units per second squared, and the 5 s lifetime keeps the particles
  // alive to be checked.
  for (const Particle& p : fx->particles()) EXPECT_LT(p.position.y, -0.5f);
}

}  // namespace
}  // namespace tf
