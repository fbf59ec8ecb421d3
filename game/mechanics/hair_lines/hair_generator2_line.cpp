/*
 * Keeps two lines on one set of joints, in Awake and then in every LateUpdate, with HairLines
 * doing both the checking and the drawing.
 */
#include "game/mechanics/hair_lines/hair_generator2_line.h"

#include "game/mechanics/hair_lines/hair_line_points.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/line_renderer.h"

TF_REGISTER(HairGenerator2Line) {
  type.Base<tf::Behaviour>()
      .Field("HairJoints", &HairGenerator2Line::HairJoints)
      .Field("_line1", &HairGenerator2Line::_line1)
      .Field("_line2", &HairGenerator2Line::_line2)
      .Check([](const HairGenerator2Line& h) {
        // One problem is reported at a time, so trouble with _line2 shows only after _line1
        // passes.
        std::string problem = HairLines::LineProblem("_line1", h._line1.get(), h.HairJoints);
        return problem.empty() ? HairLines::LineProblem("_line2", h._line2.get(), h.HairJoints) : problem;
      });
}

// Drawn through the joints from the first frame, not from where the lines were authored.
void HairGenerator2Line::Awake() { LateUpdate(); }

void HairGenerator2Line::LateUpdate() {
  // The single-line branches let one line go on following the joints when the other is gone.
  if (_line1 && _line2) HairLines::Follow(HairJoints, *_line1, *_line2);
  else if (_line1) HairLines::Follow(HairJoints, *_line1);
  else if (_line2) HairLines::Follow(HairJoints, *_line2);
}
