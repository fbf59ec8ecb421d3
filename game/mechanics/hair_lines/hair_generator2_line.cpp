#include "game/mechanics/hair_lines/hair_generator2_line.h"

#include "game/mechanics/hair_lines/hair_line_points.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/line_renderer.h"

TF_REGISTER(HairGenerator2Line) {
  type.Base<tf::Behaviour>()
      .Field("HairJoints", &HairGenerator2Line::HairJoints)
      .Field("_line1", &HairGenerator2Line::_line1)
      .Field("_line2", &HairGenerator2Line::_line2);
}

void HairGenerator2Line::Awake() {
  bool first = HairLines::Fits(*this, "HairGenerator2Line._line1", _line1.get(), HairJoints);
  bool second = HairLines::Fits(*this, "HairGenerator2Line._line2", _line2.get(), HairJoints);
  fits_ = first && second;
  // Drawn through the joints from the first frame, not from where the lines were authored.
  LateUpdate();
}

void HairGenerator2Line::LateUpdate() {
  if (!fits_ || !_line1 || !_line2) return;
  HairLines::Follow(HairJoints, *_line1);
  HairLines::Follow(HairJoints, *_line2);
}
