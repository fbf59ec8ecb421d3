/*
 * Compares and copies Box2D shapes held by base reference, switching on the type tag to reach the
 * concrete class's fields. It covers circles, edges and polygons, the kinds ShapeList stores; for
 * another kind SameShape answers false and AssignShape does nothing.
 */
#include "platform/physics/shape_list.h"

#include <algorithm>

namespace tf::physics {
namespace {

bool Same(b2Vec2 a, b2Vec2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

bool SameShape(const b2Shape& a, const b2Shape& b) {
  // The type goes first because the casts below are unchecked. The radius sits in the base class,
  // so one test serves every kind.
  if (a.GetType() != b.GetType() || a.m_radius != b.m_radius) return false;
  switch (a.GetType()) {
    case b2Shape::e_circle:
      return Same(static_cast<const b2CircleShape&>(a).m_p, static_cast<const b2CircleShape&>(b).m_p);
    case b2Shape::e_edge: {
      const auto& x = static_cast<const b2EdgeShape&>(a);
      const auto& y = static_cast<const b2EdgeShape&>(b);
      return x.m_oneSided == y.m_oneSided && Same(x.m_vertex0, y.m_vertex0) && Same(x.m_vertex1, y.m_vertex1) &&
             Same(x.m_vertex2, y.m_vertex2) && Same(x.m_vertex3, y.m_vertex3);
    }
    // Counts are compared before std::equal, which takes y's length on trust; slots past m_count
    // are ignored.
    case b2Shape::e_polygon: {
      const auto& x = static_cast<const b2PolygonShape&>(a);
      const auto& y = static_cast<const b2PolygonShape&>(b);
      // Normals and centroid follow from the vertices.
      return x.m_count == y.m_count &&
             std::equal(x.m_vertices, x.m_vertices + x.m_count, y.m_vertices, [](b2Vec2 p, b2Vec2 q) { return Same(p, q); });
    }
    default: return false;
  }
}

void AssignShape(b2Shape& target, const b2Shape& source) {
  // Assigning through b2Shape& would copy the base fields alone.
  switch (source.GetType()) {
    case b2Shape::e_circle: static_cast<b2CircleShape&>(target) = static_cast<const b2CircleShape&>(source); break;
    case b2Shape::e_edge: static_cast<b2EdgeShape&>(target) = static_cast<const b2EdgeShape&>(source); break;
    case b2Shape::e_polygon: static_cast<b2PolygonShape&>(target) = static_cast<const b2PolygonShape&>(source); break;
    default: break;
  }
}

}  // namespace tf::physics
