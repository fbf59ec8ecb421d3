#pragma once
// ShapeList: the Box2D shapes a collider builds, held by value in storage that outlives one
// build, so that colliders moved every step rebuild their shapes without taking memory.

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cstddef>
#include <variant>
#include <vector>

namespace tf::physics {

class ShapeList {
 public:
  /// Forgets the shapes and keeps their storage.
  void Clear() { count_ = 0; }
  b2CircleShape& AddCircle() { return Add<b2CircleShape>(); }
  b2EdgeShape& AddEdge() { return Add<b2EdgeShape>(); }
  b2PolygonShape& AddPolygon() { return Add<b2PolygonShape>(); }

  std::size_t size() const { return count_; }
  const b2Shape& operator[](std::size_t i) const {
    return std::visit([](const auto& shape) -> const b2Shape& { return shape; }, slots_[i]);
  }

 private:
  template <class Shape>
  Shape& Add() {
    if (count_ == slots_.size()) slots_.emplace_back(std::in_place_type<Shape>);
    else slots_[count_].template emplace<Shape>();
    return std::get<Shape>(slots_[count_++]);
  }

  std::vector<std::variant<b2CircleShape, b2EdgeShape, b2PolygonShape>> slots_;
  std::size_t count_ = 0;
};

/// Same kind and the same geometry, to the bit.
bool SameShape(const b2Shape& a, const b2Shape& b);
/// Copies `source` into `target`, which must be of the same kind.
void AssignShape(b2Shape& target, const b2Shape& source);

}  // namespace tf::physics
