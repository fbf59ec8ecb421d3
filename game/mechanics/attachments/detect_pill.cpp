#include "game/mechanics/attachments/detect_pill.h"

#include "game/mechanics/attachments/run_time_dragger.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"

TF_REGISTER(DetectPill) {
  type.Base<tf::Behaviour>()
      .Field("Capsule", &DetectPill::Capsule)
      .Field("Fluid", &DetectPill::Fluid)
      .Field("Indis", &DetectPill::Indis)
      .Field("Hairdrag", &DetectPill::Hairdrag)
      .Field("HairDrag1", &DetectPill::HairDrag1)
      .Field("HairDrag2", &DetectPill::HairDrag2)
      .Field("HairDrag3", &DetectPill::HairDrag3);
}

namespace {
constexpr size_t Groups = 3;
}

const std::vector<tf::Ref<tf::GameObject>>* DetectPill::Group(size_t index) const {
  switch (index) {
    case 0: return &HairDrag1;
    case 1: return &HairDrag2;
    case 2: return &HairDrag3;
    default: return nullptr;
  }
}

void DetectPill::Awake() {
  for (size_t g = 0; g < Groups; ++g)
    if (!Group(g)->empty() && Indis.size() <= g)
      tf::Debug::LogError(gameObject().name() + ": DetectPill.Indis has " + std::to_string(Indis.size()) +
                          " indicator(s); HairDrag" + std::to_string(g + 1) + " needs at least " +
                          std::to_string(g + 1));
}

void DetectPill::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("Col")) return;
  if (Capsule) Capsule->SetActive(false);
  if (Fluid) Fluid->SetActive(true);
  for (const auto& indicator : Indis)
    if (indicator) indicator->SetActive(true);
  for (const auto& hair : Hairdrag)
    if (hair) Mechanics::EnsureDragger(*hair);
  for (size_t g = 0; g < Groups && g < Indis.size(); ++g)
    for (const auto& hair : *Group(g))
      if (ObjDragger* dragger = hair ? hair->GetComponent<ObjDragger>() : nullptr) dragger->clickCircle = Indis[g];
}
