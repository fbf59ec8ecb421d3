#pragma once
// DetectPill: a capsule that dissolves when a drop ("Col") reaches it. The fluid shows, the
// indicators appear and the hairs it held become draggable, each group pointed out by its own
// indicator.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class GameObject;
}

class DetectPill : public tf::Behaviour {
 public:
  tf::Ref<tf::GameObject> Capsule;
  tf::Ref<tf::GameObject> Fluid;
  /// Tap indicators; HairDrag1, HairDrag2 and HairDrag3 use the first, second and third.
  std::vector<tf::Ref<tf::GameObject>> Indis;
  /// Objects made draggable.
  std::vector<tf::Ref<tf::GameObject>> Hairdrag;
  std::vector<tf::Ref<tf::GameObject>> HairDrag1;
  std::vector<tf::Ref<tf::GameObject>> HairDrag2;
  std::vector<tf::Ref<tf::GameObject>> HairDrag3;
  void OnTriggerEnter2D(tf::Collider2D& other) override;
  /// What keeps a HairDrag list from its own indicator in Indis, naming the fields; "" when
  /// every group in use has one.
  std::string MissingIndicator() const;

 private:
  const std::vector<tf::Ref<tf::GameObject>>* Group(size_t index) const;
};
