#pragma once
// BabyCell: the organ's entry; the cell carried into it shrinks away and the organ grows.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class GameObject;
}

class BabyCell : public tf::Behaviour {
 public:
  tf::Ref<tf::GameObject> Organ;

  void OnTriggerEnter2D(tf::Collider2D& other) override;
};
