#pragma once
// HairGenerator2Line: HairGenerator with two lines through the same points (a strand and its
// outline, or its highlight), each authored with one point per joint (content that breaks this
// is refused at load).

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class LineRenderer;
class Transform;
}  // namespace tf

class HairGenerator2Line : public tf::Behaviour {
 public:
  std::vector<tf::Ref<tf::Transform>> HairJoints;
  tf::Ref<tf::LineRenderer> _line1;
  tf::Ref<tf::LineRenderer> _line2;

  void Awake() override;
  void LateUpdate() override;
};
