#pragma once
// Easing curves: maps linear progress t in [0, 1] to eased progress, 0 at t = 0 and 1 at t = 1.
// Back and Elastic overshoot below 0 or above 1 between the ends; Bounce stays within [0, 1].
// The closed forms are the standard ones (Back with overshoot 1.70158, Elastic period 1/3 for
// In/Out and 4.5/20 for InOut, Bounce with 7.5625 and 2.75).

#include <string_view>

namespace tf {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// Eased progress of `ease` at linear progress `t`; t is clamped to [0, 1]. Pure, any thread.
float Evaluate(Ease ease, float t);
/// The enumerator's name ("OutBounce"), as content and logs spell it; "?" for an invalid value.
std::string_view EaseName(Ease ease);

}  // namespace tf
