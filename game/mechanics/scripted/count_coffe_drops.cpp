/*
 * Takes over a jar that reaches the cup, pours it through a chain of tweens and wins on a separate
 * timer. The trigger first strips the jar of its dragging parts, then starts Pour. There each step
 * starts when the one before completes: slide, tip, then shrink the liquid. ShowLevelComplete does
 * not depend on that chain, so the win still comes when no CoffeJar is set.
 */
#include "game/mechanics/scripted/count_coffe_drops.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/tween/tween.h"

TF_REGISTER(CountCoffeDrops) {
  type.Base<tf::Behaviour>()
      .Field("CoffeJar", &CountCoffeDrops::CoffeJar)
      .Field("Liquid", &CountCoffeDrops::Liquid)
      .Field("LiquidLayer", &CountCoffeDrops::LiquidLayer)
      .Field("waterEffect", &CountCoffeDrops::waterEffect)
      .Field("onetime", &CountCoffeDrops::onetime)
      .Operation("ShowLevelComplete", &CountCoffeDrops::ShowLevelComplete);
}

namespace {
constexpr tf::Vector3 OverTheCup{1.61f, 0, 0};
constexpr float StepSeconds = 0.5f;
constexpr float WinDelaySeconds = 2;

void SetShown(const tf::Ref<tf::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void CountCoffeDrops::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("PlayerMain") || !onetime) return;
  // Cleared before the rest, so a second contact cannot start another pour or schedule another
  // win.
  onetime = false;
  if (CoffeJar) {
    for (auto* box : CoffeJar->GetComponents<tf::BoxCollider2D>()) box->SetEnabled(false);
    // With the dragger and the spring gone, neither pulls on the jar while Pour tweens it.
    if (auto* dragger = CoffeJar->GetComponent<ObjDragger>()) tf::Destroy(dragger);
    if (auto* spring = CoffeJar->GetComponent<tf::SpringJoint2D>()) tf::Destroy(spring);
    if (auto* edge = CoffeJar->GetComponent<tf::EdgeCollider2D>()) edge->SetEnabled(true);
  }
  for (auto* box : gameObject().GetComponents<tf::BoxCollider2D>()) box->SetEnabled(false);
  Mechanics::DeactivateDragger();
  HapticPulse::IfEnabled(&gameObject());
  // Triggers that test for "PlayerMain" pass this object by from now on.
  other.gameObject().SetTag("Untagged");
  Pour();
  // The slide, tip and shrink take 0.5 s each, 1.5 s in all, so the 2 s delay leaves the finished
  // cup in view for about half a second.
  Invoke("ShowLevelComplete", WinDelaySeconds);
}

void CountCoffeDrops::Pour() {
  if (!CoffeJar) return;
  // The callbacks run later, when the cup or the jar may have been destroyed, so they hold Refs
  // and test them again before going on.
  tf::Ref<CountCoffeDrops> self = this;
  tf::Ref<tf::GameObject> jar = CoffeJar;
  tf::Tweens::LocalMove(jar->transform(), OverTheCup, StepSeconds).OnComplete([self, jar] {
    if (!self || !jar) return;
    SetShown(self->waterEffect, true);
    tf::Tweens::LocalRotate(jar->transform(), {0, 0, 90}, StepSeconds).OnComplete([self] {
      if (!self) return;
      // The shrink only starts here, about 1 s after contact; the stream stops and the cup's
      // coffee appears at that same moment, not when the jar is empty.
      if (self->LiquidLayer) tf::Tweens::Scale(self->LiquidLayer->transform(), 0.0f, StepSeconds);
      SetShown(self->waterEffect, false);
      SetShown(self->Liquid, true);
    });
  });
}

void CountCoffeDrops::ShowLevelComplete() { Mechanics::StartLevelComp(*this); }
