#include "platform/render/sprite_shape_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "platform/engine/transform.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace tf {
namespace {

float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
Vector2 Left(Vector2 d) { return {-d.y, d.x}; }
Vector2 Rotated(Vector2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float SignedArea(const std::vector<Vector2>& p) {
  float area = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
  return area * 0.5f;
}

// Turns sharper than this are rounded instead of mitred.
constexpr float MaxMitreTurn = Pi / 2;
// Angle of one slice of a rounded join.
constexpr float RoundSlice = Pi / 8;

// One cut across the edge band: the band runs from centre + offset (the sprites' top) to
// centre - offset, at `u` tile lengths along the edge.
struct Section {
  Vector2 centre, offset;
  float u = 0;
};

// Working space of a build, kept between builds for its storage only.
struct BuildScratch {
  std::vector<OutlinePoint> points;
  std::vector<Vector2> dir;
  std::vector<float> along;
  std::vector<Section> sections;
  std::vector<Vector2> polygon;
  size_t edgePartsUsed = 0;  // leading parts of the mesh's edge that this build has drawn into
};

BuildScratch& Scratch() {
  thread_local BuildScratch scratch;
  return scratch;
}

void PolygonOf(const std::vector<OutlinePoint>& outline, std::vector<Vector2>& p) {
  p.resize(outline.size());
  for (size_t i = 0; i < outline.size(); ++i) p[i] = outline[i].position;
}

// Fills `scratch.sections`.
void EdgeSections(const std::vector<OutlinePoint>& outline, bool closed, float width, float tileLength, float topSide,
                  BuildScratch& scratch) {
  std::vector<OutlinePoint>& p = scratch.points;
  p.clear();
  for (const OutlinePoint& o : outline)
    if (p.empty() || Vector2::Distance(p.back().position, o.position) > 1e-5f) p.push_back(o);
  if (closed && p.size() > 2 && Vector2::Distance(p.back().position, p.front().position) <= 1e-5f) p.pop_back();
  int n = static_cast<int>(p.size());
  std::vector<Section>& out = scratch.sections;
  out.clear();
  if (n < 2) return;
  int segments = closed ? n : n - 1;
  std::vector<Vector2>& dir = scratch.dir;
  std::vector<float>& along = scratch.along;
  dir.resize(segments);
  along.assign(n + 1, 0);
  for (int s = 0; s < segments; ++s) {
    Vector2 d = p[(s + 1) % n].position - p[s].position;
    dir[s] = d.Normalized();
    along[s + 1] = along[s] + d.Magnitude();
  }
  // A closed edge holds a whole number of tiles, so its end meets its start without a seam.
  float total = along[segments];
  if (closed) tileLength = total / std::max(1.0f, std::round(total / tileLength));

  out.reserve(static_cast<size_t>(n) * 2 + 1);
  auto emit = [&](int i, float u) {
    float half = width * p[i % n].height * 0.5f * topSide;
    Vector2 centre = p[i % n].position;
    bool hasIn = closed || i > 0, hasOut = closed || i < n - 1;
    Vector2 in = hasIn ? dir[(i + segments - 1) % segments] : dir[0];
    Vector2 outDir = hasOut ? dir[i % segments] : dir[segments - 1];
    // A join that turns forwards (a quarter turn at most) is mitred without asking its angle.
    float forwards = Vector2::Dot(in, outDir);
    float turn = !hasIn || !hasOut || forwards >= 0 ? 0 : std::atan2(Cross(in, outDir), forwards);
    if (std::abs(turn) <= MaxMitreTurn) {
      Vector2 mitre = (Left(in) + Left(outDir)).Normalized();
      float stretch = 1 / std::max(Vector2::Dot(mitre, Left(in)), std::cos(MaxMitreTurn / 2));
      out.push_back({centre, mitre * (half * stretch), u});
      return;
    }
    int slices = static_cast<int>(std::ceil(std::abs(turn) / RoundSlice));
    for (int k = 0; k <= slices; ++k) out.push_back({centre, Rotated(Left(in), turn * k / slices) * half, u});
  };
  for (int i = 0; i < n; ++i) emit(i, along[i] / tileLength);
  if (closed) emit(n, total / tileLength);
}

// Parts come in the order the build first uses their texture, as in a fresh mesh; a part left
// from the last build with the same texture is moved into place for its storage.
ShapeMeshPart& PartFor(std::vector<ShapeMeshPart>& parts, size_t& used, Texture* texture) {
  for (size_t i = 0; i < used; ++i)
    if (parts[i].texture == texture) return parts[i];
  size_t i = used;
  while (i < parts.size() && parts[i].texture != texture) ++i;
  if (i == parts.size()) parts.push_back({texture, {}, {}});
  std::swap(parts[used], parts[i]);
  return parts[used++];
}

void AddEdgeQuad(SpriteShapeMesh& mesh, const ShapeStyle& style, const Section& a, const Section& b, int tile,
                 size_t& partsUsed) {
  const Sprite* sprite =
      style.edgeSprites.empty() ? nullptr : style.edgeSprites[static_cast<size_t>(tile) % style.edgeSprites.size()];
  float uv[4] = {0, 0, 0, 0};
  if (sprite) sprite->UV(uv);
  auto x = [&](float u) { return uv[0] + (u - tile) * (uv[2] - uv[0]); };
  ShapeMeshPart& part = PartFor(mesh.edge, partsUsed, sprite ? sprite->texture() : nullptr);
  int base = static_cast<int>(part.vertices.size());
  part.vertices.push_back({a.centre + a.offset, style.edgeColor, {x(a.u), uv[1]}});
  part.vertices.push_back({b.centre + b.offset, style.edgeColor, {x(b.u), uv[1]}});
  part.vertices.push_back({b.centre - b.offset, style.edgeColor, {x(b.u), uv[3]}});
  part.vertices.push_back({a.centre - a.offset, style.edgeColor, {x(a.u), uv[3]}});
  for (int k : {0, 1, 2, 0, 2, 3}) part.indices.push_back(base + k);
}

Section Between(const Section& a, const Section& b, float u) {
  float t = (u - a.u) / (b.u - a.u);
  return {Vector2::Lerp(a.centre, b.centre, t), Vector2::Lerp(a.offset, b.offset, t), u};
}

void BuildEdge(SpriteShapeMesh& mesh, const std::vector<OutlinePoint>& outline, bool closed, const ShapeStyle& style,
               float topSide, BuildScratch& scratch) {
  // A plain band has nothing to repeat, so it is one tile however long.
  float tileLength = std::numeric_limits<float>::max();
  if (!style.edgeSprites.empty() && style.edgeSprites[0]) {
    Vector2 size = style.edgeSprites[0]->worldSize();
    tileLength = size.y > 0 ? std::max(style.edgeWidth * size.x / size.y, 1e-3f) : style.edgeWidth;
  }
  EdgeSections(outline, closed, style.edgeWidth, tileLength, topSide, scratch);
  const std::vector<Section>& sections = scratch.sections;
  for (size_t i = 0; i + 1 < sections.size(); ++i) {
    Section a = sections[i];
    const Section& b = sections[i + 1];
    // Each sprite covers one tile: a quad that crosses into the next tile is cut there.
    int tile = static_cast<int>(std::floor(a.u));
    while (b.u > tile + 1) {
      Section cut = Between(a, b, static_cast<float>(tile + 1));
      AddEdgeQuad(mesh, style, a, cut, tile, scratch.edgePartsUsed);
      a = cut;
      ++tile;
    }
    AddEdgeQuad(mesh, style, a, b, tile, scratch.edgePartsUsed);
  }
}

// A fan from `centre` covers the polygon exactly when every edge faces the centre and the edges
// go round it once. With every edge turning the same way by less than half a turn, the edges go
// round once for each time they cross the half-line to the right of the centre, so counting the
// crossings needs no angles.
bool SeenWholeFrom(Vector2 centre, const std::vector<Vector2>& p, float winding) {
  int crossings = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    Vector2 a = p[i] - centre, b = p[(i + 1) % n] - centre;
    if (Cross(a, b) * winding <= 0) return false;
    if (winding > 0 ? a.y < 0 && b.y >= 0 : a.y >= 0 && b.y < 0) ++crossings;
  }
  return crossings == 1;
}

void BuildFill(SpriteShapeMesh& mesh, const std::vector<OutlinePoint>& outline, const ShapeStyle& style,
               BuildScratch& scratch) {
  std::vector<Vector2>& p = scratch.polygon;
  PolygonOf(outline, p);
  float area = SignedArea(p);
  if (p.size() < 3 || area == 0) return;
  Vector2 lo = p[0], hi = p[0], mean;
  for (Vector2 q : p) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    mean += q / static_cast<float>(p.size());
  }
  ShapeMeshPart& fill = mesh.fill;
  fill.texture = style.fillTexture;
  if (SeenWholeFrom(mean, p, area > 0 ? 1.0f : -1.0f)) {
    int centre = static_cast<int>(p.size());
    for (int i = 0; i < centre; ++i) fill.indices.insert(fill.indices.end(), {centre, i, (i + 1) % centre});
    p.push_back(mean);
  } else {
    fill.indices = Triangulate(p);
  }
  // The fill texture is stretched once over the shape's bounds (the offset slides it).
  Vector2 extent{std::max(hi.x - lo.x, 1e-3f), std::max(hi.y - lo.y, 1e-3f)};
  fill.vertices.resize(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    Vector2 uv{(p[i].x - lo.x) / extent.x + style.fillOffset.x, 1 - (p[i].y - lo.y) / extent.y + style.fillOffset.y};
    fill.vertices[i] = {p[i], style.fillColor, uv};
  }
}

}  // namespace

int SpriteShapeMesh::triangleCount() const {
  size_t indices = fill.indices.size();
  for (const ShapeMeshPart& part : edge) indices += part.indices.size();
  return static_cast<int>(indices / 3);
}

SpriteShapeMesh BuildSpriteShapeMesh(const std::vector<OutlinePoint>& outline, bool closed, const ShapeStyle& style) {
  SpriteShapeMesh mesh;
  BuildSpriteShapeMesh(outline, closed, style, mesh);
  return mesh;
}

void BuildSpriteShapeMesh(const std::vector<OutlinePoint>& outline, bool closed, const ShapeStyle& style,
                          SpriteShapeMesh& mesh) {
  mesh.fill.texture = nullptr;
  mesh.fill.vertices.clear();
  mesh.fill.indices.clear();
  for (ShapeMeshPart& part : mesh.edge) {
    part.vertices.clear();
    part.indices.clear();
  }
  BuildScratch& scratch = Scratch();
  scratch.edgePartsUsed = 0;
  if (outline.size() >= 2) {
    if (closed && style.fill) BuildFill(mesh, outline, style, scratch);
    if (style.edgeWidth > 0) {
      // Sprites keep their top outwards: on the right of the direction of travel for a
      // counter-clockwise loop, on the left for anything else.
      float topSide = 1;
      if (closed) {
        PolygonOf(outline, scratch.polygon);
        if (SignedArea(scratch.polygon) > 0) topSide = -1;
      }
      BuildEdge(mesh, outline, closed, style, topSide, scratch);
    }
  }
  mesh.edge.erase(mesh.edge.begin() + static_cast<std::ptrdiff_t>(scratch.edgePartsUsed), mesh.edge.end());
}

void DrawSpriteShapeMesh(const SpriteShapeMesh& mesh, const Transform& transform, const RenderView& view) {
  thread_local std::vector<Vertex2D> v;  // kept between draws for its storage only
  auto draw = [&](const ShapeMeshPart& part) {
    if (part.indices.empty()) return;
    v.assign(part.vertices.begin(), part.vertices.end());
    for (Vertex2D& vertex : v) vertex.position = view.ToDraw(transform.TransformPoint(vertex.position));
    Graphics::DrawTriangles(part.texture, v.data(), static_cast<int>(v.size()), part.indices.data(),
                            static_cast<int>(part.indices.size()));
  };
  draw(mesh.fill);
  for (const ShapeMeshPart& part : mesh.edge) draw(part);
}

namespace {

// The reflex corners of a polygon, bucketed in a grid over its bounds so that an ear test looks
// only at the corners near its triangle: ear clipping of a long wavy outline stays close to
// linear instead of testing every reflex corner for every ear.
class ReflexGrid {
 public:
  ReflexGrid(const std::vector<Vector2>& p, const std::vector<bool>& reflex) {
    Vector2 hi = lo_ = p[0];
    for (Vector2 q : p) lo_ = {std::min(lo_.x, q.x), std::min(lo_.y, q.y)}, hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    int count = static_cast<int>(std::count(reflex.begin(), reflex.end(), true));
    side_ = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(count))));
    cell_ = {std::max((hi.x - lo_.x) / side_, 1e-6f), std::max((hi.y - lo_.y) / side_, 1e-6f)};
    cells_.resize(static_cast<size_t>(side_) * side_);
    for (int i = 0; i < static_cast<int>(p.size()); ++i)
      if (reflex[i]) cells_[Cell(CellX(p[i].x), CellY(p[i].y))].push_back(i);
  }
  /// Calls `visit` with every bucketed corner inside the box lo..hi; stops when it returns false.
  template <class F>
  bool ForEachIn(Vector2 lo, Vector2 hi, F&& visit) const {
    for (int y = CellY(lo.y); y <= CellY(hi.y); ++y)
      for (int x = CellX(lo.x); x <= CellX(hi.x); ++x)
        for (int r : cells_[Cell(x, y)])
          if (!visit(r)) return false;
    return true;
  }

 private:
  int CellX(float x) const { return std::clamp(static_cast<int>((x - lo_.x) / cell_.x), 0, side_ - 1); }
  int CellY(float y) const { return std::clamp(static_cast<int>((y - lo_.y) / cell_.y), 0, side_ - 1); }
  size_t Cell(int x, int y) const { return static_cast<size_t>(y) * side_ + x; }
  Vector2 lo_, cell_;
  int side_ = 1;
  std::vector<std::vector<int>> cells_;
};

}  // namespace

std::vector<int> Triangulate(const std::vector<Vector2>& polygon) {
  int n = static_cast<int>(polygon.size());
  std::vector<int> out;
  if (n < 3) return out;
  float winding = SignedArea(polygon) >= 0 ? 1.0f : -1.0f;
  std::vector<int> prev(n), next(n);
  for (int i = 0; i < n; ++i) prev[i] = (i + n - 1) % n, next[i] = (i + 1) % n;
  auto turn = [&](int i) { return Cross(polygon[prev[i]], polygon[i], polygon[next[i]]) * winding; };
  // Only reflex corners can lie inside an ear, and clipping an ear never makes a corner reflex,
  // so the corners bucketed at the start are all an ear test ever needs to look at.
  std::vector<bool> reflex(n), removed(n, false);
  for (int i = 0; i < n; ++i) reflex[i] = turn(i) < 0;
  ReflexGrid grid(polygon, reflex);
  auto isEar = [&](int i) {
    int ia = prev[i], ic = next[i];
    Vector2 a = polygon[ia], b = polygon[i], c = polygon[ic];
    Vector2 lo{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})};
    Vector2 hi{std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
    return grid.ForEachIn(lo, hi, [&](int r) {
      if (!reflex[r] || removed[r] || r == ia || r == ic || r == i) return true;
      Vector2 q = polygon[r];
      return !(Cross(a, b, q) * winding >= 0 && Cross(b, c, q) * winding >= 0 && Cross(c, a, q) * winding >= 0);
    });
  };
  // Candidate ears wait on a stack; a clip changes only its two neighbours, so only they are
  // looked at again. A sweep over everything left runs only when the stack runs dry early.
  std::vector<int> candidates;
  std::vector<bool> waiting(n, false);
  auto consider = [&](int k) {
    if (!removed[k] && !waiting[k]) candidates.push_back(k), waiting[k] = true;
  };
  int remaining = n, last = 0;
  bool clippedSinceSweep = true;
  while (remaining > 3) {
    if (candidates.empty()) {
      if (!clippedSinceSweep) break;  // nothing left is an ear: not a simple polygon
      clippedSinceSweep = false;
      for (int k = 0; k < n; ++k) consider(k);
    }
    int i = candidates.back();
    candidates.pop_back();
    waiting[i] = false;
    if (removed[i]) continue;
    float t = turn(i);
    bool collinear = std::abs(t) <= 1e-9f;
    if (!collinear && (t < 0 || !isEar(i))) continue;
    if (!collinear) out.insert(out.end(), {prev[i], i, next[i]});
    removed[i] = true;
    int a = prev[i], b = next[i];
    next[a] = b;
    prev[b] = a;
    --remaining;
    for (int k : {a, b}) {
      reflex[k] = reflex[k] && turn(k) < 0;
      consider(k);
    }
    clippedSinceSweep = true;
    last = a;
  }
  int i = last;
  if (remaining == 3 && std::abs(turn(i)) > 1e-9f) out.insert(out.end(), {prev[i], i, next[i]});
  return out;
}

}  // namespace tf
