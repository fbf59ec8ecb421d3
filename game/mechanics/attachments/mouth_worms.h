#pragma once
// MouthWorms: the parts of one worm, for the tool head that hooks it. The first part keeps its
// tag when the worm is hooked; the others stop counting as anything.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class GameObject;
}

class MouthWorms : public tf::Behaviour {
 public:
  std::vector<tf::Ref<tf::GameObject>> _Objs;
};
