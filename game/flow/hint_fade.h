#pragma once
// HintFade: three hint pictures shown one after another, 3 s each, once.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/sequence.h"

namespace tf {
class GameObject;
}

class HintFade : public tf::Behaviour {
 public:
  std::vector<tf::Ref<tf::GameObject>> hints;
  void Start() override;

 private:
  tf::Sequence ShowInTurn();
};
