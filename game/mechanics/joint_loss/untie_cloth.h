#pragma once
// UntieCloth: a cloth pegged to the line by two clips. The level wires each clip's loss to
// untieClip; the first clip undone leaves the cloth hanging, the second drops it into the
// basket through its manager.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

class UntieClothsManager;

class UntieCloth : public tf::Behaviour {
 public:
  tf::Ref<UntieClothsManager> clothsManager;
  /// Clips undone so far.
  std::int32_t counter = 0;
  /// Set when the cloth has been dropped.
  bool isUnTie = false;
  /// Which entry of the manager's sprites and colours this cloth wears in the basket.
  std::int32_t clothNumber = 0;

  /// One clip undone; the second (and any later) drops the cloth, once. Main thread.
  void untieClip();
};
