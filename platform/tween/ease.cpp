/*
 * Maps progress to eased progress through one closed-form expression per curve, chosen by a switch
 * once the input is clamped and both ends are settled. An Out curve is its In curve mirrored, 1 -
 * In(1 - t), and an InOut curve squeezes the two into half the time and height each, meeting at
 * 0.5. The enumerators are also registered by name, and EaseName searches that registry, so a new
 * curve needs both a case and a registration.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/math.h"
#include "platform/engine/type_registry.h"

namespace tf {
namespace {

constexpr float BackOvershoot = 1.70158f;
// About 2.595. Halving the height of each half would halve the overshoot too; the larger constant
// keeps the dip near 0.1, as in InBack.
constexpr float BackInOutOvershoot = BackOvershoot * 1.525f;

// Four parabolas joined at height 1, with low points of 0, 0.75, 0.9375 and 0.984375. Since n is d
// squared, the first reaches 1 exactly at t = 1 / d.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Shifts t to the arc's low point: t = 0.5 becomes about -0.045, giving 0.765625.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// In/Out/InOut of a polynomial of degree n share one shape.
float InPow(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float OutPow(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }
float InOutPow(float t, int n) {
  // The factor 2^(n-1) brings the first half to 0.5 at the midpoint. For n = 2, t = 0.25 gives
  // 0.125 and t = 0.75 gives 0.875.
  return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                  : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Beyond the range, the square roots of the Circ curves would get negative arguments and return
  // NaN.
  t = std::clamp(t, 0.0f, 1.0f);
  // Exact ends keep tweens landing on their targets whatever the curve's rounding.
  if (t == 0) return 0;
  // Expo needs these returns for more than rounding: its formulas give about 0.001 at 0 for InExpo
  // and 0.999 at 1 for OutExpo.
  if (t == 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine: return std::sin(t * Pi / 2);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    // Negative until t is about 0.63, where the cubic term overtakes the square.
    case Ease::InBack: return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (BackOvershoot + 1) * u * u * u + BackOvershoot * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = BackInOutOvershoot;
      return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2) / 2;
    }
    case Ease::InElastic:
      // The phase offset puts the sine at -1 when t = 1, so the growing swing ends on 1.
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * Pi / 3));
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * Pi / 3)) + 1;
    case Ease::InOutElastic: {
      constexpr float c = 2 * Pi / 4.5f;
      // At t = 0.5 the sine is -1 and the power 1, so both branches give 0.5.
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enumeration, which then moves linearly.
  return t;
}

// Name and value come from one token, so they cannot disagree.
#define TF_EASE_NAME(e) {#e, Ease::e}
TF_REGISTER_ENUM(Ease, TF_EASE_NAME(Linear), TF_EASE_NAME(InSine), TF_EASE_NAME(OutSine),
                 TF_EASE_NAME(InOutSine), TF_EASE_NAME(InQuad), TF_EASE_NAME(OutQuad),
                 TF_EASE_NAME(InOutQuad), TF_EASE_NAME(InCubic), TF_EASE_NAME(OutCubic),
                 TF_EASE_NAME(InOutCubic), TF_EASE_NAME(InQuart), TF_EASE_NAME(OutQuart),
                 TF_EASE_NAME(InOutQuart), TF_EASE_NAME(InQuint), TF_EASE_NAME(OutQuint),
                 TF_EASE_NAME(InOutQuint), TF_EASE_NAME(InExpo), TF_EASE_NAME(OutExpo),
                 TF_EASE_NAME(InOutExpo), TF_EASE_NAME(InCirc), TF_EASE_NAME(OutCirc),
                 TF_EASE_NAME(InOutCirc), TF_EASE_NAME(InBack), TF_EASE_NAME(OutBack),
                 TF_EASE_NAME(InOutBack), TF_EASE_NAME(InElastic), TF_EASE_NAME(OutElastic),
                 TF_EASE_NAME(InOutElastic), TF_EASE_NAME(InBounce), TF_EASE_NAME(OutBounce),
                 TF_EASE_NAME(InOutBounce));
#undef TF_EASE_NAME

std::string_view EaseName(Ease ease) {
  // A null result, when the enum has no registered names, falls through to "?".
  if (const auto* names = EnumNames::Find(typeid(Ease)))
    for (const auto& [name, value] : *names)
      if (value == static_cast<long long>(ease)) return name;
  return "?";
}

}  // namespace tf
