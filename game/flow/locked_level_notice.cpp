/*
 * Turns a tap on a locked level into a toast, numbered from the BtnId found on the object or its
 * parents; id 4 reads "Level 5".
 */
#include "game/flow/locked_level_notice.h"

#include <string>

#include "game/flow/btn_id.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/ui/toast.h"

void LockedLevelNotice::OnPointerClick(const tf::PointerEventData&) {
  const BtnId* id = gameObject().GetComponentInParent<BtnId>();
  const std::string text =
      (id ? "Level " + std::to_string(id->id + 1) : std::string("This level")) + " is locked: play on to open it!";
  // Repeated taps leave the current toast alone, while another level's text replaces it.
  if (tf::Toast::current() != text) tf::Toast::Show(text);
}

TF_REGISTER(LockedLevelNotice) { type.Base<tf::Behaviour>(); }
