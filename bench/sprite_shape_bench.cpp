// Cost of rebuilding an edited sprite shape against the number of its control points, with the
// fitted complexity, against sampling the same spline alone in the same run.
//
//   BM_RebuildSoftBlob/N    a closed, wobbly blob of N continuous points (a soft shape on moving
//                           points) with a sprite-tiled edge and a fill: sample, fill, edge
//   BM_RebuildHairStrand/N  an open zig-zag strand of N points, every other one a sharp corner
//   BM_RebuildComb/N        a closed outline with N/4 teeth, which no point sees whole, so its
//                           fill is ear-clipped
//   BM_SampleOnly/N         the baseline: sampling the blob's spline into its outline, which
//                           every rebuild starts with and which is linear by construction; each
//                           rebuild also times it in turn with itself and reports ratio, its
//                           time over the sampling's

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/render/sprite_shape_mesh.h"
#include "platform/render/sprite_shape_spline.h"
#include "platform/render/texture.h"

namespace {

struct EdgeArt {
  EdgeArt() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    texture = tf::Texture::FromSurface("strand", s);
    sprite = std::make_unique<tf::Sprite>("strand", texture.get(), tf::SpriteRect{0, 0, 64, 16});
  }
  std::unique_ptr<tf::Texture> texture;
  std::unique_ptr<tf::Sprite> sprite;
};

tf::ShapeStyle Style(const EdgeArt& art) {
  tf::ShapeStyle style;
  style.edgeWidth = 0.2f;
  style.edgeSprites = {art.sprite.get()};
  return style;
}

tf::SpriteShapeSpline Blob(int n) {
  tf::SpriteShapeSpline spline;
  for (int i = 0; i < n; ++i) {
    float a = 2 * tf::Pi * i / n, r = 3 + 0.3f * std::sin(a * 5);
    spline.AppendPoint({r * std::cos(a), r * std::sin(a), 0});
  }
  return spline;
}

tf::SpriteShapeSpline Strand(int n) {
  tf::SpriteShapeSpline spline;
  for (int i = 0; i < n; ++i) {
    spline.AppendPoint({i * 0.05f, (i % 2) * 0.2f, 0});
    if (i % 2) spline.SetTangentMode(i, tf::ShapeTangentMode::Linear);
  }
  return spline;
}

tf::SpriteShapeSpline Comb(int n) {
  tf::SpriteShapeSpline spline;
  int teeth = std::max(1, n / 4);
  for (int t = 0; t < teeth; ++t)
    for (tf::Vector3 p : {tf::Vector3(t, 0), tf::Vector3(t, 1), tf::Vector3(t + 0.5f, 1), tf::Vector3(t + 0.5f, 0)}) {
      spline.AppendPoint({p.x, p.y + 0.5f, 0});
      spline.SetTangentMode(spline.GetPointCount() - 1, tf::ShapeTangentMode::Linear);
    }
  for (tf::Vector3 p : {tf::Vector3(teeth, 0.5f), tf::Vector3(teeth, 0), tf::Vector3(0, 0)}) {
    spline.AppendPoint(p);
    spline.SetTangentMode(spline.GetPointCount() - 1, tf::ShapeTangentMode::Linear);
  }
  return spline;
}

double NsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration rebuilds the mesh and then samples the blob of as many points alone (the
// baseline), so that the machine's noise falls on both alike; the reported time is the
// rebuild's, and ratio its time over the sampling's.
void Rebuild(benchmark::State& state, const tf::SpriteShapeSpline& spline, bool closed) {
  EdgeArt art;
  tf::ShapeStyle style = Style(art);
  const tf::SpriteShapeSpline blob = Blob(static_cast<int>(state.range(0)));
  double rebuildNs = 0, sampleNs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    tf::SpriteShapeMesh mesh = tf::BuildSpriteShapeMesh(spline.Sample(closed, 8), closed, style);
    benchmark::DoNotOptimize(mesh);
    const double ns = NsSince(start);
    rebuildNs += ns;
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(blob.Sample(true, 8));
    sampleNs += NsSince(start);
    state.SetIterationTime(ns * 1e-9);
  }
  state.SetComplexityN(state.range(0));
  state.counters["ratio"] = sampleNs > 0 ? rebuildNs / sampleNs : 0;
}

void BM_RebuildSoftBlob(benchmark::State& state) { Rebuild(state, Blob(static_cast<int>(state.range(0))), true); }
void BM_RebuildHairStrand(benchmark::State& state) { Rebuild(state, Strand(static_cast<int>(state.range(0))), false); }
void BM_RebuildComb(benchmark::State& state) { Rebuild(state, Comb(static_cast<int>(state.range(0))), true); }

void BM_SampleOnly(benchmark::State& state) {
  tf::SpriteShapeSpline spline = Blob(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(spline.Sample(true, 8));
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_RebuildSoftBlob)->RangeMultiplier(4)->Range(16, 4096)->Complexity()->UseManualTime();
BENCHMARK(BM_RebuildHairStrand)->RangeMultiplier(4)->Range(16, 4096)->Complexity()->UseManualTime();
BENCHMARK(BM_RebuildComb)->RangeMultiplier(4)->Range(16, 4096)->Complexity()->UseManualTime();
BENCHMARK(BM_SampleOnly)->RangeMultiplier(4)->Range(16, 4096)->Complexity();

}  // namespace
