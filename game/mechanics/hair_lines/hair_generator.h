#pragma once
// HairGenerator: draws one line through a chain of moving points (the joints of a hinged hair),
// after everything else has moved them in the frame, so the hair never trails its chain. The
// line is authored with one point per joint (content that breaks this is refused at load); the
// behaviour moves the points, never adds any.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class LineRenderer;
class Transform;
}  // namespace tf

class HairGenerator : public tf::Behaviour {
 public:
  std::vector<tf::Ref<tf::Transform>> HairJoints;
  tf::Ref<tf::LineRenderer> _line;

  void Awake() override;
  void LateUpdate() override;
};
