#include "game/mechanics/hair_lines/hair_generator.h"

#include "game/mechanics/hair_lines/hair_line_points.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/line_renderer.h"

TF_REGISTER(HairGenerator) {
  type.Base<tf::Behaviour>()
      .Field("HairJoints", &HairGenerator::HairJoints)
      .Field("_line", &HairGenerator::_line)
      .Check([](const HairGenerator& h) { return HairLines::LineProblem("_line", h._line.get(), h.HairJoints); });
}

// Drawn through the joints from the first frame, not from where the line was authored.
void HairGenerator::Awake() { LateUpdate(); }

void HairGenerator::LateUpdate() {
  if (_line) HairLines::Follow(HairJoints, *_line);
}
