#pragma once
// BlushOnDrag: a body that chases the last pointer position by velocity, finger down or not.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class Rigidbody2D;
}

class BlushOnDrag : public tf::Behaviour {
 public:
  void Update() override;

 private:
  tf::Ref<tf::Rigidbody2D> body_;
};
