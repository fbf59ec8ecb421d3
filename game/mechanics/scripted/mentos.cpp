/*
 * Answers a collider tagged Col with two things that run side by side: the object shrinks to
 * nothing over 2.5 s, while FizzThenWin shows the listed parts in order and then hands off the
 * win. Neither waits for the other.
 */
#include "game/mechanics/scripted/mentos.h"

#include "game/mechanics/conventions.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/tween/tween.h"

TF_REGISTER(Mentos) { type.Base<tf::Behaviour>().Field("lequid", &Mentos::lequid); }

namespace {
constexpr float ShrinkSeconds = 2.5f;
constexpr float SettleSeconds = 0.5f;
// In practice one frame per part.
constexpr float PartSeconds = 0.001f;
}  // namespace

void Mentos::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("Col")) return;
  Mechanics::DeactivateDragger();
  tf::Tweens::Scale(other.transform(), 0.0f, ShrinkSeconds);
  // Only the drag component is destroyed; the object has to live on for the shrink.
  if (auto* dragger = other.gameObject().GetComponent<ObjDragger>()) tf::Destroy(dragger);
  StartSequence(FizzThenWin());
}

tf::Sequence Mentos::FizzThenWin() {
  co_await tf::WaitSeconds(SettleSeconds);
  for (const tf::Ref<tf::GameObject>& part : lequid) {
    // A null part still costs its wait. An empty list leaves just the two 0.5 s pauses before the
    // win.
    co_await tf::WaitSeconds(PartSeconds);
    if (part) part->SetActive(true);
  }
  co_await tf::WaitSeconds(SettleSeconds);
  Mechanics::StartLevelComp(*this);
}
