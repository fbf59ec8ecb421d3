#pragma once
// The triangles of a sprite shape: its fill and an edge band drawn from a row of sprites, built
// from a sampled outline in the shape's own space (world units) and drawn through its transform.
//
// The edge is a band of edgeWidth x height about the outline. Joins that turn by up to 90° are
// mitred (the corner stretches by at most 1.41); sharper ones are rounded about the outline
// point, so a hairpin turn neither gapes nor throws a spike. Edge sprites follow one another
// along the outline, each as long as its aspect ratio gives at edgeWidth, with the texture
// running on across joins so that nothing restarts at a sample point.

#include <vector>

#include "platform/engine/math.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite_shape_spline.h"

namespace tf {

class Sprite;
class Texture;
class Transform;
struct RenderView;

/// Triangles drawn with one texture (null: flat colour); positions in the shape's space.
struct ShapeMeshPart {
  Texture* texture = nullptr;
  std::vector<Vertex2D> vertices;
  std::vector<int> indices;
};

struct SpriteShapeMesh {
  ShapeMeshPart fill;
  /// One part per edge texture.
  std::vector<ShapeMeshPart> edge;
  int triangleCount() const;
};

struct ShapeStyle {
  bool fill = true;
  Color fillColor = Color::White();
  Texture* fillTexture = nullptr;
  /// World units per repeat of the fill texture; 0 stretches it once over the shape's bounds.
  float fillTileSize = 0;
  /// Slides the fill texture, in texture widths.
  Vector2 fillOffset;
  /// World units across the edge at height 1; 0 draws no edge.
  float edgeWidth = 0.1f;
  Color edgeColor = Color::Black();
  /// Drawn in turn along the edge; none gives a band of flat edgeColor.
  std::vector<const Sprite*> edgeSprites;
};

/// Builds the mesh of an outline (closed outlines are filled when the style says so). Linear in
/// the outline's points for open shapes and for closed ones seen whole from their centre, as soft
/// shapes are; other loops are ear-clipped, each ear tested only against the concave corners
/// near it, which stays close to linear unless one ear spans most of the shape.
SpriteShapeMesh BuildSpriteShapeMesh(const std::vector<OutlinePoint>& outline, bool closed, const ShapeStyle& style);
/// The same mesh built over `mesh`, reusing its buffers and its own working space: a shape
/// rebuilt every step takes no new memory once they have grown to its size. Main thread.
void BuildSpriteShapeMesh(const std::vector<OutlinePoint>& outline, bool closed, const ShapeStyle& style,
                          SpriteShapeMesh& mesh);

/// Draws a mesh through `transform` into the open Graphics target. Main thread.
void DrawSpriteShapeMesh(const SpriteShapeMesh& mesh, const Transform& transform, const RenderView& view);

/// Splits a simple polygon (either winding) into triangles: index triples into `polygon`.
/// Collinear points are dropped; a self-intersecting polygon is filled as far as ear clipping
/// gets, never looping.
std::vector<int> Triangulate(const std::vector<Vector2>& polygon);

}  // namespace tf
