#pragma once
// ChangeSpriteFromSelection: on the replacement tool; its sprite shows the premium tool granted.

#include "platform/engine/component.h"

namespace tf {
class SpriteRenderer;
}

class ChangeSpriteFromSelection : public tf::Behaviour {
 public:
  tf::Ref<tf::SpriteRenderer> EarBudSprite;
};
