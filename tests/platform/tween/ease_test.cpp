/*
 * Checks the easing curves and their text form. Evaluate is compared first with fixed samples,
 * then with rules that hold across the enum: exact ends, clamping, the midpoint of InOut curves
 * and the mirror between In and Out. The last test reads a curve name from JSON through
 * FieldCodec, with a ReadContext collecting the errors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/field_codec.h"
#include "platform/tween/ease.h"

namespace tf {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// Reference values from the published closed forms, worked by hand.
TEST(EaseTest, MatchesTheClosedFormsAtFixedPoints) {
  // OutBounce is sampled four times because it is piecewise, with breaks at 1/2.75, 2/2.75 and
  // 2.5/2.75: 0.2, 0.5, 0.8 and 0.95 fall in one arc each. At 0.2 the first arc gives 7.5625 *
  // 0.04 = 0.3025.
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 0.29289322f},        {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InQuad, 0.5f, 0.25f},              {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},            {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},           {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},          {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},           {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.13397460f},        {Ease::OutCirc, 0.5f, 0.86602540f},
      {Ease::InOutCirc, 0.25f, 0.06698730f},
      {Ease::InBack, 0.5f, -0.0876975f},        {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.09968184f},
      {Ease::InElastic, 0.5f, -0.015625f},      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.25f, 0.01196944f},
      {Ease::InBounce, 0.5f, 0.234375f},        {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 0.3025f},         {Ease::OutBounce, 0.8f, 0.94f},
      {Ease::OutBounce, 0.95f, 0.98453125f},    {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << "(" << c.t << ")";
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndInOutCurvesPassTheMiddle) {
  // Walking by number needs contiguous enumerators with Linear first and InOutBounce last; a curve
  // placed outside that range would go untested.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_EQ(Evaluate(e, 0), 0.0f);
    EXPECT_EQ(Evaluate(e, 1), 1.0f);
    EXPECT_EQ(Evaluate(e, -2), 0.0f) << "progress is clamped below";
    EXPECT_EQ(Evaluate(e, 3), 1.0f) << "progress is clamped above";
    if (EaseName(e).starts_with("InOut")) {
      EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f);
    }
    // An In curve is its Out curve played backwards: In(t) = 1 - Out(1 - t).
    if (EaseName(e).starts_with("In") && !EaseName(e).starts_with("InOut")) {
      // Relies on each Out curve directly following its In curve in the enum. InQuad(0.1) is 0.01,
      // and so is 1 - OutQuad(0.9) = 1 - 0.99.
      Ease out = static_cast<Ease>(i + 1);
      for (float t : {0.1f, 0.37f, 0.8f}) EXPECT_NEAR(Evaluate(e, t), 1 - Evaluate(out, 1 - t), 1e-5f) << t;
    }
  }
}

TEST(EaseTest, ContentNamesTheCurvesByTheirEnumeratorNames) {
  ReadContext ctx("level.json");
  Ease e = Ease::Linear;
  EXPECT_TRUE(FieldCodec<Ease>::Read(nlohmann::json("OutBounce"), e, ctx));
  EXPECT_EQ(e, Ease::OutBounce);
  EXPECT_FALSE(FieldCodec<Ease>::Read(nlohmann::json("OutBouncy"), e, ctx));
  // A total of one means the unknown name was reported and the successful read before it added
  // nothing.
  EXPECT_EQ(ctx.errors().size(), 1u);
}

}  // namespace
}  // namespace tf
