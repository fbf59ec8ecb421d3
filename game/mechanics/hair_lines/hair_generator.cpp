#include "game/mechanics/hair_lines/hair_generator.h"

#include "game/mechanics/hair_lines/hair_line_points.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/line_renderer.h"

TF_REGISTER(HairGenerator) {
  type.Base<tf::Behaviour>().Field("HairJoints", &HairGenerator::HairJoints).Field("_line", &HairGenerator::_line);
}

void HairGenerator::Awake() {
  fits_ = HairLines::Fits(*this, "HairGenerator._line", _line.get(), HairJoints);
  // Drawn through the joints from the first frame, not from where the line was authored.
  LateUpdate();
}

void HairGenerator::LateUpdate() {
  if (fits_ && _line) HairLines::Follow(HairJoints, *_line);
}
