#pragma once
// Mentos: the bottle's mouth. A mint ("Col") dropped in shrinks away and the fizz rises, part
// by part, until the level is won.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class GameObject;
}

class Mentos : public tf::Behaviour {
 public:
  /// The fizz, shown one part per frame.
  std::vector<tf::Ref<tf::GameObject>> lequid;

  void OnTriggerEnter2D(tf::Collider2D& other) override;

 private:
  tf::Sequence FizzThenWin();
};
