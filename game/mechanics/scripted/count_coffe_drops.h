#pragma once
// CountCoffeDrops: the cup under the coffee jar. When the jar ("PlayerMain") reaches it, the jar
// stops being draggable, slides over the cup, tips and empties; the level is won 2 s after the
// jar arrived.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace tf {
class GameObject;
}

class CountCoffeDrops : public tf::Behaviour {
 public:
  tf::Ref<tf::GameObject> CoffeJar;
  /// The coffee shown in the cup at the end of the pour.
  tf::Ref<tf::GameObject> Liquid;
  /// The coffee inside the jar, which shrinks away.
  tf::Ref<tf::GameObject> LiquidLayer;
  tf::Ref<tf::GameObject> waterEffect;
  /// The cup still takes the jar.
  bool onetime = true;

  void OnTriggerEnter2D(tf::Collider2D& other) override;

  /// Starts the win sequence (delayed call).
  void ShowLevelComplete();

 private:
  void Pour();
};
