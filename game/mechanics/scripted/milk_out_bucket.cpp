#include "game/mechanics/scripted/milk_out_bucket.h"

#include <algorithm>
#include <string>

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"

namespace tf {
// A list of flags in content: [true, false, false]. std::vector<bool> hands out proxies rather
// than bool references, so the generic list reader cannot fill it.
template <>
struct FieldCodec<std::vector<bool>> {
  static bool Read(const nlohmann::json& j, std::vector<bool>& v, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list of true or false");
    std::vector<bool> out;
    for (size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.Enter(i);
      if (!j[i].is_boolean()) return ctx.Fail("expected true or false");
      out.push_back(j[i].get<bool>());
    }
    v = std::move(out);
    return true;
  }
  static void Write(const std::vector<bool>& v, nlohmann::json& j) {
    j = nlohmann::json::array();
    for (bool b : v) j.push_back(b);
  }
  static void Copy(const std::vector<bool>& from, std::vector<bool>& to, CloneContext&) { to = from; }
};
}  // namespace tf

TF_REGISTER(MilkOutBucket) {
  type.Base<tf::Behaviour>()
      .Field("isMilkOutFromAllThan", &MilkOutBucket::isMilkOutFromAllThan)
      .Field("scaleOfMilk", &MilkOutBucket::scaleOfMilk)
      .Field("milkScaleInBucket", &MilkOutBucket::milkScaleInBucket)
      .Operation("makeFillBucket", &MilkOutBucket::makeFillBucket)
      .Operation("CallLevelComplete", &MilkOutBucket::CallLevelComplete);
}

namespace {
constexpr float FillPerTeat = 0.35f;
constexpr float FillSeconds = 1;
}  // namespace

bool MilkOutBucket::MarkMilked(int index) {
  // A bucket switched off takes no milk, as a zone switched off takes no item.
  if (!isActiveAndEnabled()) return false;
  if (index < 0 || index >= static_cast<int>(isMilkOutFromAllThan.size())) {
    tf::Debug::LogError(gameObject().name() + ": MilkOutBucket.isMilkOutFromAllThan has no entry " +
                        std::to_string(index) + " (it has " + std::to_string(isMilkOutFromAllThan.size()) + ")");
    return false;
  }
  isMilkOutFromAllThan[index] = true;
  return true;
}

bool MilkOutBucket::AllMilked() const {
  return !isMilkOutFromAllThan.empty() &&
         std::all_of(isMilkOutFromAllThan.begin(), isMilkOutFromAllThan.end(), [](bool milked) { return milked; });
}

void MilkOutBucket::makeFillBucket() {
  if (!isActiveAndEnabled()) return;
  scaleOfMilk += FillPerTeat;
  HapticPulse::IfEnabled(&gameObject());
  tf::Ref<MilkOutBucket> self = this;
  auto whenFilled = [self] {
    if (self && self->AllMilked()) self->CallLevelComplete();
  };
  if (!milkScaleInBucket) {
    whenFilled();
    return;
  }
  tf::UITweens::FillAmount(*milkScaleInBucket, scaleOfMilk, FillSeconds).OnComplete(whenFilled);
}

void MilkOutBucket::CallLevelComplete() {
  // Fills that overlap (teats milked in quick succession) each end with every teat milked; the
  // bucket wins the level once.
  if (handedOff_) return;
  handedOff_ = true;
  Mechanics::CompleteLevel(*this);
}
