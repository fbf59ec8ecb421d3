/*
 * One trigger contact swaps the capsule for its fluid, shows the indicators and hands the hairs
 * over to dragging. The hairs in Hairdrag gain an ObjDragger first; the three numbered groups are
 * then only given their indicator, where a dragger is there to take it. The registered check
 * reports level data with too few indicators for the groups in use.
 */
#include "game/mechanics/attachments/detect_pill.h"

#include <string>

#include "game/mechanics/attachments/run_time_dragger.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"

namespace {
constexpr size_t Groups = 3;
}

TF_REGISTER(DetectPill) {
  type.Base<tf::Behaviour>()
      .Field("Capsule", &DetectPill::Capsule)
      .Field("Fluid", &DetectPill::Fluid)
      .Field("Indis", &DetectPill::Indis)
      .Field("Hairdrag", &DetectPill::Hairdrag)
      .Field("HairDrag1", &DetectPill::HairDrag1)
      .Field("HairDrag2", &DetectPill::HairDrag2)
      .Field("HairDrag3", &DetectPill::HairDrag3)
      .Check([](const DetectPill& pill) { return pill.MissingIndicator(); });
}

// Null past the third list. Both callers keep the index below Groups and dereference the result
// without a test, so Groups and these cases must change together.
const std::vector<tf::Ref<tf::GameObject>>* DetectPill::Group(size_t index) const {
  switch (index) {
    case 0: return &HairDrag1;
    case 1: return &HairDrag2;
    case 2: return &HairDrag3;
    default: return nullptr;
  }
}

// With HairDrag3 filled and two entries in Indis, g is 2, the size 2 is not above it, and the text
// asks for at least 3. Only the count matters: a null entry passes.
std::string DetectPill::MissingIndicator() const {
  // The highest group in use decides: each group taps through the indicator of its own rank.
  for (size_t g = Groups; g-- > 0;)
    if (!Group(g)->empty() && Indis.size() <= g)
      return "expected at least " + std::to_string(g + 1) + " entries in \"Indis\", one for \"HairDrag" +
             std::to_string(g + 1) + "\", found " + std::to_string(Indis.size());
  return "";
}

void DetectPill::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("Col")) return;
  if (Capsule) Capsule->SetActive(false);
  if (Fluid) Fluid->SetActive(true);
  for (const auto& indicator : Indis)
    if (indicator) indicator->SetActive(true);
  for (const auto& hair : Hairdrag)
    if (hair) Mechanics::EnsureDragger(*hair);
  // Comes after the Hairdrag loop, so a hair listed in both places already has its dragger; a
  // group alone adds none. Groups beyond the end of Indis are skipped.
  for (size_t g = 0; g < Groups && g < Indis.size(); ++g)
    for (const auto& hair : *Group(g))
      if (ObjDragger* dragger = hair ? hair->GetComponent<ObjDragger>() : nullptr) dragger->clickCircle = Indis[g];
}
