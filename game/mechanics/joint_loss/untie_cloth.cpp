/*
 * Counts the clips undone on one cloth and hands the cloth to its manager once two are gone. The
 * check borrows the manager's own list sizes, so a bad cloth number is reported against the cloth
 * that holds it.
 */
#include "game/mechanics/joint_loss/untie_cloth.h"

#include <string>

#include "game/mechanics/joint_loss/untie_cloths_manager.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(UntieCloth) {
  type.Base<tf::Behaviour>()
      .Field("clothsManager", &UntieCloth::clothsManager)
      .Field("counter", &UntieCloth::counter)
      .Field("isUnTie", &UntieCloth::isUnTie)
      .Field("clothNumber", &UntieCloth::clothNumber)
      .Operation("untieClip", &UntieCloth::untieClip)
      .Check([](const UntieCloth& cloth) {
        if (!cloth.clothsManager) return std::string("expected \"clothsManager\" to name an UntieClothsManager");
        return cloth.clothsManager->ClothNumberProblem(cloth.clothNumber);
      });
}

namespace {
constexpr int ClipsPerCloth = 2;
}

void UntieCloth::untieClip() {
  // The count rises before either test: the first call makes it 1 and returns, the second makes it
  // 2 and drops the cloth, and a third stops at isUnTie.
  if (++counter < ClipsPerCloth || isUnTie) return;
  // Set before the manager is tested, so a missing manager is logged once and not again on later
  // calls.
  isUnTie = true;
  if (clothsManager)
    clothsManager->dropCloth(transform(), clothNumber);
  else
    tf::Debug::LogError(gameObject().name() + ": UntieCloth.clothsManager is not set; the cloth stays");
}
